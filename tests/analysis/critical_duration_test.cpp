#include "analysis/critical_duration.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

// Storms in run order, written per duration as (minutes, {peaks}); the
// storm index is the position in the whole list.
LocationCritical rule(std::initializer_list<std::pair<double, std::vector<double>>> runs) {
  std::vector<Member> members;
  for (const auto& [minutes, peaks] : runs) {
    for (double peak : peaks) {
      members.push_back(Member{minutes, peak, members.size()});
    }
  }
  return critical_at(members);
}

TEST(CriticalDuration, MedianCriticalAndRepresentative) {
  struct Case {
    const char* why;
    LocationCritical result;
    double critical;
    double median;
    std::size_t representative;
  };
  const Case cases[] = {
      // The largest single peak (10, at 30 min) is not in the critical
      // duration: medians 3.5, 5.75, 4.75; 6 is the smallest peak above 5.75.
      {"largest peak elsewhere",
       rule({{30, {10, 2, 3, 4}}, {60, {5, 6, 7, 5.5}}, {120, {4, 4.5, 5, 5}}}), 60, 5.75, 5},
      // Equal medians (13): the shorter duration wins; an odd ensemble of
      // three (a storm without this location) takes its middle peak.
      {"tie goes to the shorter",
       rule({{30, {8, 9, 10, 11}}, {60, {12, 14, 13}}, {120, {13, 13, 12, 15}}}), 60, 13, 6},
      // Two members at the smallest peak above the median (3): the first.
      {"first of equal representatives", rule({{60, {2, 3, 3, 2}}, {120, {2, 4, 3, 3}}}), 120, 3,
       6},
      {"one storm is an ensemble of one", rule({{90, {7.25}}}), 90, 7.25, 0},
      // Durations need not arrive in order.
      {"unsorted durations", rule({{120, {1}}, {30, {4}}, {60, {2}}}), 30, 4, 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.result.found) << c.why;
    EXPECT_EQ(c.result.critical_minutes, c.critical) << c.why;
    EXPECT_EQ(c.result.median, c.median) << c.why;
    EXPECT_EQ(c.result.representative, c.representative) << c.why;
  }
  EXPECT_FALSE(rule({}).found);
}

TEST(CriticalDuration, EvenMedianIsTheMeanInEightBytes) {
  // 0.1f + 0.2f summed in 4 bytes would round differently.
  const float a = 0.1f;
  const float b = 0.2f;
  LocationCritical r = rule({{60, {a, b}}});
  EXPECT_EQ(r.median, (static_cast<double>(a) + static_cast<double>(b)) / 2.0);
  const double four[] = {1, 2, 4, 10};
  EXPECT_EQ(quantile(four, 0.5), 3.0);
  EXPECT_EQ(quantile(four, 0.25), 1.75);
  EXPECT_EQ(quantile(four, 1.0), 10.0);
}

TEST(CriticalDuration, TableOfAGroup) {
  PeakCell none;
  auto cell = [](float q) { return PeakCell{q, 1}; };
  const std::vector<Storm> storms = {
      {"30m_tp01", 30, {cell(4), cell(1), cell(2)}},
      {"60m_tp01", 60, {cell(5), none, cell(1.5f)}},
      {"60m_tp02", 60, {cell(6), none, PeakCell{std::numeric_limits<float>::quiet_NaN(), 1}}},
      {"7p5m_tp01", 7.5, {cell(1)}},  // a shorter column: no record at the others
  };
  const std::vector<std::string> ids = {"Outlet", "Say \"hi\"", "Creek", "Lost"};
  const std::string table = critical_table(ids, storms, critical_of_group(storms, 4));
  EXPECT_EQ(table,
            "\"ID\",\"Critical duration (min)\",\"Median peak\",\"Representative storm\","
            "\"Representative peak\",\"Storms\",\"Median 7.5 min\",\"Median 30 min\","
            "\"Median 60 min\"\r\n"
            "\"Outlet\",              60,           5.500,\"60m_tp02\",           6.000,"
            "               4,           1.000,           4.000,           5.500\r\n"
            "\"Say \"\"hi\"\"\",              30,           1.000,\"30m_tp01\",           1.000,"
            "               1,,           1.000,\r\n"
            // A peak that is not a number is no record.
            "\"Creek\",              30,           2.000,\"30m_tp01\",           2.000,"
            "               2,,           2.000,           1.500\r\n"
            "\"Lost\",,,\"\",,               0,,,\r\n");
}

}  // namespace
}  // namespace flowpack
