#include "readers/binary/xp_steps.h"

#include <gtest/gtest.h>

#include "../../console_fixture.h"
#include "xp_builder.h"

namespace flowpack {
namespace {

using flowpack_test::XpBuilder;
using flowpack_test::XpFileContent;
using flowpack_test::XpStepContent;

// The days of the years y1 .. y2-1 added one by one, the leap rule being
// that of the files: divisible by 4 below 100, Gregorian from 100 on, and
// every year below 1 a leap year.
std::int64_t days_one_by_one(std::int32_t y1, std::int32_t y2) {
  auto length = [](std::int32_t y) {
    bool leap = y < 1 || (y % 4 == 0 && (y < 100 || y % 100 != 0 || y % 400 == 0));
    return leap ? 366 : 365;
  };
  std::int64_t days = 0;
  for (std::int32_t y = y1; y < y2; ++y) {
    days += length(y);
  }
  for (std::int32_t y = y2; y < y1; ++y) {
    days -= length(y);
  }
  return days;
}

TEST(XpSteps, DatesCountDaysYearByYear) {
  const struct {
    std::int32_t from, to;
    std::int64_t days;
  } cases[] = {
      {2000060, 2001060, 366},  {1900060, 1901060, 365}, {96060, 97060, 366},
      {2001060, 2000060, -366}, {1999365, 2000001, 1},   {2004119, 2004125, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xp_seconds_between(c.from, 0.0, c.to, 0.0), 86400.0f * static_cast<float>(c.days))
        << c.from << " to " << c.to;
  }
  EXPECT_EQ(xp_seconds_between(1999365, 86100.0, 2000001, 0.0), 300.0f);

  // A date is split by truncating division, so -6960 is day -960 of year -6.
  for (std::int32_t from :
       {-6960, 40, 1040, 2040, 99040, 100040, 101040, 1899040, 1900040, 2000040, 2001040}) {
    for (std::int32_t to : {-2983, 17, 1017, 4017, 98017, 100017, 400017, 1600017, 1904017, 2000017,
                            2024017, 2100017}) {
      std::int64_t days = days_one_by_one(from / 1000, to / 1000) + to % 1000 - from % 1000;
      EXPECT_EQ(xp_seconds_between(from, 0.0, to, 0.0), 86400.0f * static_cast<float>(days))
          << from << " to " << to;
      if (to >= 1000) {
        EXPECT_EQ(xp_day_number(to), 17 + days_one_by_one(1, to / 1000)) << to;
      }
    }
  }
  EXPECT_TRUE(xp_is_leap_year(2000));
  EXPECT_FALSE(xp_is_leap_year(1900));
  EXPECT_TRUE(xp_is_leap_year(0));
  EXPECT_FALSE(xp_is_leap_year(100));
}

XpFileContent one_node(std::vector<XpStepContent> steps) {
  XpFileContent f;
  f.nodes = {"202"};
  f.steps = std::move(steps);
  return f;
}

TEST(XpSteps, CountEndsAtAnUnreadableOrFarOffStep) {
  const struct {
    const char* what;
    std::vector<XpStepContent> steps;
    std::size_t cut;  // bytes cut off the end of the file
    std::vector<float> hours;
  } cases[] = {
      {"bytes after the last step decode to a date 200 days on",
       {{1993001, 0.0, {1.0}}, {1993001, 300.0, {2.0}}, {1993201, 600.0, {3.0}}},
       0,
       {0.0f, 300.0f / 3600.0f}},
      {"the file ends inside the last step",
       {{1993001, 0.0, {1.0}}, {1993001, 300.0, {2.0}}, {1993001, 600.0, {3.0}}},
       5,
       {0.0f, 300.0f / 3600.0f}},
      {"counting ends at the first far-off step, even when later ones are near",
       {{1993001, 0.0, {1.0}},
        {1993001, 300.0, {2.0}},
        {1994001, 600.0, {3.0}},
        {1993001, 900.0, {4.0}}},
       0,
       {0.0f, 300.0f / 3600.0f}},
      {"115 days on is still near",
       {{1993001, 0.0, {1.0}}, {1993116, 0.0, {2.0}}},
       0,
       {0.0f, 2760.0f}},
      {"the time goes on rising across midnight at the year's end",
       {{1999365, 86100.0, {1.0}}, {2000001, 0.0, {2.0}}, {2000001, 300.0, {3.0}}},
       0,
       {86100.0f / 3600.0f, 24.0f, 86700.0f / 3600.0f}},
      {"two-digit years, 96 a leap year",
       {{96366, 86100.0, {1.0}}, {97001, 0.0, {2.0}}},
       0,
       {86100.0f / 3600.0f, 24.0f}},
  };
  flowpack_test::TempFolder work;
  for (const auto& c : cases) {
    std::string bytes = flowpack_test::xp_file(one_node(c.steps));
    bytes.resize(bytes.size() - c.cut);
    std::string path = flowpack_test::write_xp(work.path(), "steps.int", bytes);
    XpSeriesRead read = read_xp_series(path, 10000, 10000);
    EXPECT_EQ(read.ntime, static_cast<std::int32_t>(c.hours.size())) << c.what;
    EXPECT_EQ(read.hours, c.hours) << c.what;
    ASSERT_EQ(read.flows.size(), 1u) << c.what;
    EXPECT_EQ(read.flows[0].size(), c.hours.size()) << c.what;
  }
}

TEST(XpSteps, FileWithoutNodesCountsItsSteps) {
  flowpack_test::TempFolder work;
  XpFileContent f;
  f.steps = {{1993001, 0.0, {}}, {1993001, 300.0, {}}, {1993001, 600.0, {}}};
  XpSeriesRead read =
      read_xp_series(flowpack_test::write_xp(work.path(), "none.int", xp_file(f)), 10000, 10000);
  EXPECT_EQ(read.ntime, 3);
  EXPECT_EQ(read.series_count, 0);
  EXPECT_TRUE(read.hours.empty());
}

// A "rafts" file with LAYOUTVALUE ≤ 0 has whole-step records until one
// carries a JULIANDAY of magnitude 100000000 or more, and per-value records
// after it. Layout 2 tells the two apart: a whole step's DELTASEC is 8 bytes.
TEST(XpSteps, RaftsFilesTurnToPerValueStepsAfterAMarkedDay) {
  XpFileContent f;
  f.layout = 2;
  f.source = "rafts";
  f.layoutvalue = -1.0;
  f.nodes = {"N1", "N2"};
  const struct {
    const char* what;
    std::int32_t first_day;
    bool later_whole_step;
  } cases[] = {
      {"every day plausible: whole-step throughout", 1993001, true},
      {"a marked first day: per-value from step 2", 100000001, false},
  };
  flowpack_test::TempFolder work;
  for (const auto& c : cases) {
    XpBuilder b(2);
    flowpack_test::xp_header(b, f);
    flowpack_test::xp_names(b, f);
    flowpack_test::xp_step(b, f, {c.first_day, 0.0, {1.0, 2.0}}, true);
    flowpack_test::xp_step(b, f, {c.first_day, 300.0, {3.0, 4.0}}, c.later_whole_step);
    flowpack_test::xp_step(b, f, {c.first_day, 600.0, {5.0, 6.0}}, c.later_whole_step);
    XpSeriesRead read =
        read_xp_series(flowpack_test::write_xp(work.path(), "r.int", b.bytes()), 10000, 10000);
    ASSERT_EQ(read.ntime, 3) << c.what;
    EXPECT_EQ(read.flows[0], (std::vector<float>{1.0f, 3.0f, 5.0f})) << c.what;
    EXPECT_EQ(read.flows[1], (std::vector<float>{2.0f, 4.0f, 6.0f})) << c.what;
  }
}

// Files larger than one read block, so that records of every layout and
// step form straddle the block ends at many different points.
TEST(XpSteps, StepsAcrossReadBlocksAreReadWhole) {
  constexpr std::int32_t k_steps = 2500;
  constexpr std::size_t k_nodes = 7;
  flowpack_test::TempFolder work;
  for (int layout = 1; layout <= 5; ++layout) {
    for (double layoutvalue : {1.0, -1.0}) {  // whole-step and per-value steps
      XpFileContent f;
      f.layout = layout;
      f.layoutvalue = layoutvalue;
      f.pollutants = {"TSS"};
      for (std::size_t i = 0; i < k_nodes; ++i) {
        f.nodes.push_back("N" + std::to_string(i));
      }
      for (std::int32_t t = 0; t < k_steps; ++t) {
        XpStepContent step{1993001 + t / 288, 300.0 * (t % 288), {}};
        for (std::size_t i = 0; i < k_nodes; ++i) {
          step.flows.push_back(t * 8.0 + static_cast<double>(i) + 0.25);
        }
        f.steps.push_back(step);
      }
      std::string path = flowpack_test::write_xp(work.path(), "big.int", xp_file(f));
      SCOPED_TRACE("layout " + std::to_string(layout) + " value " + std::to_string(layoutvalue));
      XpSeriesRead read = read_xp_series(path, 10000, 10000);
      ASSERT_EQ(read.ntime, k_steps);
      ASSERT_EQ(read.flows.size(), k_nodes);
      for (std::int32_t t = 0; t < k_steps; ++t) {
        ASSERT_EQ(read.hours[static_cast<std::size_t>(t)], static_cast<float>(t * 300) / 3600.0f)
            << t;
        for (std::size_t i = 0; i < k_nodes; ++i) {
          ASSERT_EQ(read.flows[i][static_cast<std::size_t>(t)],
                    static_cast<float>(t * 8.0 + static_cast<double>(i) + 0.25))
              << t << " " << i;
        }
      }
    }
  }
}

// A per-value flow record of the record layouts may hold more than its
// value; one whose two lengths differ, or whose length leaves no room for
// the value or runs past the end of the file, ends the steps before the
// step it is in.
TEST(XpSteps, PerValueRecordsAreCheckedOneByOne) {
  auto le32 = [](std::int32_t v) {
    std::string out;
    for (int k = 0; k < 4; ++k) {
      out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
    }
    return out;
  };
  const struct {
    const char* what;
    std::int32_t length;    // of node A's record in step 3, past the value's width
    std::int32_t trailing;  // the same for the length after it
    std::size_t extra;      // bytes after the value
    std::int32_t steps;
  } cases[] = {
      {"a record with bytes after its value", 8, 8, 8, 4},
      {"lengths that differ", 0, 1, 0, 2},
      {"a record too short for its value", -1, -1, 0, 2},
      {"a negative length", -12, -12, 0, 2},
      {"a length past the end of the file", 100000, 100000, 0, 2},
  };
  flowpack_test::TempFolder work;
  for (int layout : {3, 4}) {
    XpFileContent f;
    f.layout = layout;
    f.nodes = {"A", "B"};
    XpBuilder b(layout);
    flowpack_test::xp_header(b, f);
    flowpack_test::xp_names(b, f);
    flowpack_test::xp_step(b, f, {1993001, 0.0, {1.0, 5.0}}, false);
    flowpack_test::xp_step(b, f, {1993001, 300.0, {2.0, 6.0}}, false);
    b.begin().i4(1993001).r(600.0).r(300.0).end();
    const std::size_t at = b.bytes().size();
    b.begin().r(3.0).end().begin().r(7.0).end();
    flowpack_test::xp_step(b, f, {1993001, 900.0, {4.0, 8.0}}, false);
    const auto width = static_cast<std::int32_t>(b.doubles() ? 8 : 4);
    const std::string value = b.bytes().substr(at + 4, static_cast<std::size_t>(width));
    for (const auto& c : cases) {
      std::string bytes = b.bytes();
      bytes.replace(
          at, static_cast<std::size_t>(width) + 8,
          le32(width + c.length) + value + std::string(c.extra, '\0') + le32(width + c.trailing));
      XpSeriesRead read =
          read_xp_series(flowpack_test::write_xp(work.path(), "odd.int", bytes), 10000, 10000);
      EXPECT_EQ(read.ntime, c.steps) << layout << " " << c.what;
      if (read.ntime == 4) {
        EXPECT_EQ(read.flows[0], (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f})) << c.what;
        EXPECT_EQ(read.flows[1], (std::vector<float>{5.0f, 6.0f, 7.0f, 8.0f})) << c.what;
      }
    }
  }
}

class XpCapacityLimits : public flowpack_test::ConsoleTest {};

TEST_F(XpCapacityLimits, MoreStepsOrNodesThanTheCallerHoldsAreRefused) {
  flowpack_test::TempFolder work;
  XpFileContent f;
  f.nodes = {"A", "B"};
  f.steps = {
      {1993001, 0.0, {1.0, 2.0}}, {1993001, 300.0, {1.0, 2.0}}, {1993001, 600.0, {1.0, 2.0}}};
  std::string path = flowpack_test::write_xp(work.path(), "cap.int", xp_file(f));
  const struct {
    std::int32_t maxtimes, maxnames;
    XpCapacity capacity;
  } cases[] = {
      {3, 2, XpCapacity::fits},
      {2, 2, XpCapacity::too_many_steps},
      {3, 1, XpCapacity::too_many_nodes},
      {2, 1, XpCapacity::too_many_steps},  // the steps are told first
  };
  for (const auto& c : cases) {
    console.clear();
    XpSeriesRead read = read_xp_series(path, c.maxtimes, c.maxnames);
    EXPECT_EQ(read.capacity, c.capacity) << c.maxtimes << " " << c.maxnames;
    EXPECT_EQ(read.ntime, c.capacity == XpCapacity::fits ? 3 : 0);
    EXPECT_EQ(read.series_count, 2);
    EXPECT_EQ(console, "");  // the caller reports it
  }
}

}  // namespace
}  // namespace flowpack

namespace flowpack {
namespace {

// A large file read in ranges of steps on several threads gives exactly
// what the reading in one pass gives: where every step is alike, where the
// steps end early (a step far from the one before, a step cut off by the
// end of the file), where one step's record is longer than the first's, and
// where the steps pass the limit.
struct RangesCase {
  const char* label;
  int layout = 1;
  double layoutvalue = -1.0;
  int pollutants = 0;
  int steps = 6000;
  int far_step = -1;     // from this step on, 200 days later
  int longer_step = -1;  // this step's record holds one flow more
  bool cut_short = false;
  std::int32_t maxtimes = 100000;
};

std::string ranges_file(const RangesCase& c) {
  XpFileContent f;
  f.layout = c.layout;
  f.layoutvalue = c.layoutvalue;
  for (int n = 0; n < 200; ++n) {
    f.nodes.push_back("N" + std::to_string(n));
  }
  for (int p = 0; p < c.pollutants; ++p) {
    f.pollutants.push_back("P" + std::to_string(p));
  }
  for (int t = 0; t < c.steps; ++t) {
    const int minutes = t + (c.far_step >= 0 && t >= c.far_step ? 200 * 1440 : 0);
    XpStepContent step{1993001 + minutes / 1440, 60.0 * (minutes % 1440), {}};
    for (int n = 0; n < 200 + (t == c.longer_step ? 1 : 0); ++n) {
      step.flows.push_back(0.001 * ((t * 7 + n * 13) % 1000) + n);
    }
    f.steps.push_back(std::move(step));
  }
  std::string bytes = xp_file(f);
  if (c.cut_short) {
    bytes.resize(bytes.size() - 100);
  }
  return bytes;
}

void PrintTo(const RangesCase& c, std::ostream* out) { *out << c.label; }

class XpRanges : public ::testing::TestWithParam<RangesCase> {};

TEST_P(XpRanges, ReadAsInOnePass) {
  flowpack_test::TempFolder work;
  const std::string bytes = ranges_file(GetParam());
  ASSERT_GE(bytes.size(), std::size_t{8} << 20);
  const std::string path = flowpack_test::write_xp(work.path(), "big.int", bytes);
  const XpSeriesRead one = read_xp_series(path, GetParam().maxtimes, 10000);
  for (int threads : {2, 4}) {
    SCOPED_TRACE(threads);
    const XpSeriesRead many = read_xp_series(path, GetParam().maxtimes, 10000, threads);
    EXPECT_EQ(many.capacity, one.capacity);
    EXPECT_EQ(many.ntime, one.ntime);
    EXPECT_EQ(many.series_count, one.series_count);
    EXPECT_EQ(many.first_julianday, one.first_julianday);
    EXPECT_EQ(many.hours, one.hours);
    EXPECT_TRUE(many.flows == one.flows);
  }
}

const RangesCase k_ranges_cases[] = {
    {"per_value_records"},
    {"whole_steps_with_pollutants_in_records", 3, 1.0, 2, 2000},
    {"marked_stream_per_value", 5, -1.0, 0, 4000},
    {"far_step", 1, -1.0, 0, 6000, 4321},
    {"cut_short", 1, -1.0, 0, 6000, -1, -1, true},
    {"longer_record", 3, 1.0, 2, 2000, -1, 1345},
    {"past_the_limit", 1, -1.0, 0, 6000, -1, -1, false, 5999},
};

INSTANTIATE_TEST_SUITE_P(Files, XpRanges, ::testing::ValuesIn(k_ranges_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace flowpack
