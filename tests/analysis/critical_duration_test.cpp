#include "analysis/critical_duration.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

// Storms in run order, written per duration as (minutes, {peaks}); the
// storm index is the position in the whole list.
LocationCritical rule(std::initializer_list<std::pair<double, std::vector<double>>> runs,
                      Statistic statistic = Statistic::median) {
  std::vector<Member> members;
  for (const auto& [minutes, peaks] : runs) {
    for (double peak : peaks) {
      members.push_back(Member{minutes, peak, members.size()});
    }
  }
  return critical_at(members, statistic);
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
    EXPECT_EQ(c.result.figure, c.median) << c.why;
    EXPECT_EQ(c.result.representative, c.representative) << c.why;
  }
  EXPECT_FALSE(rule({}).found);
}

TEST(CriticalDuration, EvenMedianIsTheMeanInEightBytes) {
  // 0.1f + 0.2f summed in 4 bytes would round differently.
  const float a = 0.1f;
  const float b = 0.2f;
  LocationCritical r = rule({{60, {a, b}}});
  EXPECT_EQ(r.figure, (static_cast<double>(a) + static_cast<double>(b)) / 2.0);
  const double four[] = {1, 2, 4, 10};
  EXPECT_EQ(quantile(four, 0.5), 3.0);
  EXPECT_EQ(quantile(four, 0.25), 1.75);
  EXPECT_EQ(quantile(four, 1.0), 10.0);
}

TEST(CriticalDuration, StatisticRules) {
  constexpr auto median = Statistic::median;
  constexpr auto upper = Statistic::upper_median;
  constexpr auto mean = Statistic::mean;
  const float tenth = 0.1f;
  struct Case {
    std::vector<double> ascending;
    Statistic statistic;
    double figure;
  };
  const Case cases[] = {
      {{1, 2, 4, 10}, median, 3},
      {{1, 2, 4, 10}, upper, 4},
      {{1, 2, 4, 10}, mean, 4.25},
      {{1, 2, 4}, median, 2},
      {{1, 2, 4}, upper, 2},
      {{1, 2, 4}, mean, 7.0 / 3.0},
      {{5}, median, 5},
      {{5}, upper, 5},
      {{5}, mean, 5},
      // The mean of equal peaks is that peak, whatever the sum rounds to.
      {{tenth, tenth, tenth}, mean, tenth},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ensemble_figure(c.ascending, c.statistic), c.figure)
        << statistic_name(c.statistic) << " of " << c.ascending.size();
  }
  // Each rule picks its own duration and representative: medians 5 and 6.5,
  // upper medians 8 and 7, means 5 and 6.5.
  const auto runs = {std::pair<double, std::vector<double>>{30, {1, 2, 8, 9}},
                     std::pair<double, std::vector<double>>{60, {7, 6, 7, 6}}};
  struct Pick {
    Statistic statistic;
    double critical;
    std::size_t representative;
  };
  for (const Pick& p : {Pick{median, 60, 4}, Pick{upper, 30, 2}, Pick{mean, 60, 4}}) {
    const LocationCritical r = rule(runs, p.statistic);
    EXPECT_EQ(r.critical_minutes, p.critical) << statistic_name(p.statistic);
    EXPECT_EQ(r.representative, p.representative) << statistic_name(p.statistic);
  }
  // The mean's representative: the smallest peak at or above 4.25.
  EXPECT_EQ(rule({{60, {1, 2, 4, 10}}}, mean).representative, 3u);
  // 4-byte peaks 0.708, 0.654 and 0.600 have a mean a hair above 0.654f; as
  // printed it is 0.654, and the 0.654 storm represents it.
  EXPECT_EQ(rule({{60, {0.708f, 0.654f, 0.600f}}}, mean).representative, 1u);
}

TEST(CriticalDuration, TiesAsTheTablesPrintThem) {
  // 2.1/2.3 and 2.0/2.4 both print a median of 2.200: the shorter wins,
  // whatever the 4-byte peaks make of the last digits.
  const LocationCritical tie = rule({{30, {2.1f, 2.3f}}, {60, {2.0f, 2.4f}}});
  EXPECT_EQ(tie.critical_minutes, 30.0);
  // A difference the tables show still decides.
  EXPECT_EQ(rule({{30, {2.2004}}, {60, {2.2006}}}).critical_minutes, 60.0);
  EXPECT_EQ(as_printed(2.2004), 2.2);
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
  const std::string table = critical_table(
      critical_rows(ids, storms, critical_of_group(storms, 4), Statistic::median));
  EXPECT_EQ(
      table,
      "\"ID\",\"Critical duration (min)\",\"Median peak\",\"Representative storm\","
      "\"Representative peak\",\"Storms\",\"Median 7.5 min\",\"Median 30 min\","
      "\"Median 60 min\",\"Critical at edge\",\"Min 7.5 min\",\"Max 7.5 min\","
      "\"Storms 7.5 min\",\"Min 30 min\",\"Max 30 min\",\"Storms 30 min\",\"Min 60 min\","
      "\"Max 60 min\",\"Storms 60 min\"\r\n"
      "\"Outlet\",              60,           5.500,\"60m_tp02\",           6.000,"
      "               4,           1.000,           4.000,           5.500,\"longest\","
      "           1.000,           1.000,               1,           4.000,           4.000,"
      "               1,           5.000,           6.000,               2\r\n"
      "\"Say \"\"hi\"\"\",              30,           1.000,\"30m_tp01\",           1.000,"
      "               1,,           1.000,,\"\",,,,           1.000,           1.000,"
      "               1,,,\r\n"
      // A peak that is not a number is no record.
      "\"Creek\",              30,           2.000,\"30m_tp01\",           2.000,"
      "               2,,           2.000,           1.500,\"\",,,,           2.000,"
      "           2.000,               1,           1.500,           1.500,               1\r\n"
      "\"Lost\",,,\"\",,               0,,,,\"\",,,,,,,,,\r\n");
}

}  // namespace
}  // namespace flowpack
