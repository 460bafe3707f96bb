#include "library/time_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../console_fixture.h"
#include "driver/console_sink.h"
#include "writers/output_formats.h"

namespace flowpack {
namespace {

// Derives the time base as the program does: its report and its faults on
// the console, a fault ending the run.
void derive(HydrographStore& store, const RunOptions& options) {
  ConsoleSink messages;
  try {
    derive_time_base(store, options, output_kind(options.output_format).common_axis, messages);
  } catch (const Error& fault) {
    end_with_fault(fault);
  }
}


class TimeBase : public flowpack_test::ConsoleTest {
 protected:
  // A series of n values equally spaced from t0 to t1, value j = j.
  void add_series(const char* name, float t0, float t1, int n) {
    Series& s = start_series(store, name, {" t.", " v.", " p."});
    for (int j = 1; j <= n; ++j) {
      append_value(store, s, static_cast<float>(j), 0.5f,
                   t0 + (t1 - t0) * static_cast<float>(j - 1) / static_cast<float>(n - 1),
                   {" t.", " v.", " p."});
    }
    close_series(store, s);
  }

  // A series with a time of its own per value, in hours; value j = j.
  void add_timed_series(const char* name, const std::vector<float>& hours) {
    Series& s = start_series(store, name, {" t.", " v.", " p."});
    for (std::size_t j = 1; j <= hours.size(); ++j) {
      append_value(store, s, static_cast<float>(j), {" t.", " v.", " p."});
    }
    s.hours = hours;
    s.first_time = 60.0f * hours.front();
    s.last_time = 60.0f * hours.back();
  }

  HydrographStore store;
  RunOptions options;
};

TEST_F(TimeBase, PlacesSeriesOnTheFirstSeriesIncrement) {
  add_series("A", 0, 120, 13);
  add_series("B", 60, 180, 13);
  add_series("C", 59.9f, 119.9f, 7);  // within half a step of 60
  derive(store, options);
  EXPECT_EQ(store.axis.start, 0.0f);
  EXPECT_EQ(store.axis.end, 180.0f);
  EXPECT_EQ(store.axis.steps, 19);
  EXPECT_EQ(store.at(2).first_step, 7);
  EXPECT_EQ(store.at(2).last_step, 19);
  EXPECT_EQ(store.at(3).first_step, 7);
  EXPECT_EQ(store.at(3).last_step, 13);
  EXPECT_EQ(console,
            "\nMinimum time:        0.00\nMaximum time:      180.00\n"
            "Time increment:   10.0000\nMax increments:    19\n");
}

TEST_F(TimeBase, StepCountEndsAtTheStepNearestTheLastTime) {
  const struct {
    const char* label;
    float t0, t1;     // first and last time of the first series, minutes
    int n;            // its number of values
    float t1_second;  // last time of a second series from t0, or 0 for none
    int steps;
  } cases[] = {
      {"whole minutes, a multiple of the step", 0, 120, 13, 0, 13},
      // 60 values 5 minutes apart written in hours to four decimals: the
      // span is 295.002 minutes and the step a hair over 5
      {"times in hours", 0, 60.0f * 4.9167f, 60, 0, 60},
      {"half-minute steps, half a minute past a whole minute", 0, 46.5f, 94, 0, 94},
      {"half-minute steps from half a minute", 0.5f, 30.0f, 60, 0, 60},
      {"steps of 0.8 minutes", 0, 10.4f, 14, 0, 14},
      {"a later series ends between two steps", 0, 60, 5, 70, 6},
  };
  for (const auto& c : cases) {
    store = HydrographStore{};
    add_series("A", c.t0, c.t1, c.n);
    if (c.t1_second > 0) {
      add_series("B", c.t0, c.t1_second, 8);
    }
    derive(store, options);
    EXPECT_EQ(store.axis.steps, c.steps) << c.label;
    EXPECT_EQ(store.at(1).last_step, c.n) << c.label;  // every value of the first series is written
  }
}

TEST_F(TimeBase, RorbAxisComesFromTheGivenIncrement) {
  options.input_format = FileKind::rorb;
  options.step_minutes = 5.0f;
  add_series("A", 0, 99, 100);
  add_series("B", 0, 49, 50);
  derive(store, options);
  EXPECT_EQ(store.axis.steps, 100);
  EXPECT_EQ(store.at(2).first_step, 1);
  EXPECT_EQ(store.at(2).last_step, 100);
  EXPECT_EQ(console,
            "\nMinimum time:        5.00\nMaximum time:      500.00\n"
            "Time increment:    5.0000\nMax increments:   100\n");
}

TEST_F(TimeBase, ZeroFlowPaddingAtBothEnds) {
  options.zero_start = true;
  options.zero_end = true;
  add_series("A", 0, 30, 4);
  derive(store, options);
  const Series& s = store.at(1);
  EXPECT_EQ(store.axis.start, -10.0f);
  EXPECT_EQ(store.axis.end, 40.0f);
  EXPECT_EQ(store.axis.steps, 6);
  EXPECT_EQ(s.count, 6);
  std::vector<float> values, locals;
  for (int j = 1; j <= 6; ++j) {
    values.push_back(s.value(j));
    locals.push_back(s.local(j));
  }
  EXPECT_EQ(values, (std::vector<float>{0, 1, 2, 3, 4, 0}));
  EXPECT_EQ(locals, (std::vector<float>{0, 0.5f, 0.5f, 0.5f, 0.5f, 0}));
  EXPECT_EQ(s.first_step, 1);
  EXPECT_EQ(s.last_step, 6);
}

TEST_F(TimeBase, RefusesAnAxisItCannotForm) {
  struct Case {
    float t1;
    int n;
    const char* message;
  };
  const Case cases[] = {
      {0, 1, "ERROR - Cannot determine time increment as first time series has less than two "
             "values\n"},
      {0, 3, "\nERROR - Time increment of the first time series is not a positive number: 0.\n"},
      {-20, 3, "\nERROR - Time increment of the first time series is not a positive number: "
               "-10.\n"},
      // a second series far beyond the first: more steps than any series may hold
      {20, 3, "\nERROR - Exceeded maximum number of 10000 output time steps allowed.\n"},
  };
  for (const auto& c : cases) {
    store = HydrographStore{};
    console.clear();
    add_series("A", 0, c.t1, c.n);
    if (c.t1 == 20) {
      add_series("B", 0, 1e6f, 3);
    }
    EXPECT_THROW(derive(store, options), ProgramExit);
    EXPECT_EQ(console.substr(0, console.find("\nPress Enter")), c.message);
  }
}

TEST_F(TimeBase, SeriesWithTheirOwnTimesMustFollowTheCommonStep) {
  const struct {
    const char* label;
    std::vector<float> hours;  // of the second series; the first steps by 15 minutes
    OutputFormat format;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"on the common steps, starting later", {0.5f, 0.75f, 1.0f}, OutputFormat::ts1, nullptr},
      {"times rounded in the file, within half a step", {0.25f, 0.5f, 0.76f}, OutputFormat::csv,
       nullptr},
      {"another time step", {0.0f, 0.5f, 1.0f}, OutputFormat::ts1,
       "\nERROR - Series B does not follow the time step of the first series (15.00 minutes): "
       "its value 2 is at 30.00 minutes. .ts1 and .csv output need one time step for every "
       "series; use -ts2 to keep each series' own times.\n"},
      {"uneven times", {0.0f, 0.25f, 0.65f}, OutputFormat::csv,
       "\nERROR - Series B does not follow the time step of the first series (15.00 minutes): "
       "its value 3 is at 39.00 minutes. .ts1 and .csv output need one time step for every "
       "series; use -ts2 to keep each series' own times.\n"},
      {".ts2 keeps every series' own times", {0.0f, 0.5f, 1.0f}, OutputFormat::ts2, nullptr},
  };
  for (const auto& c : cases) {
    store = HydrographStore{};
    options.output_format = c.format;
    add_timed_series("A", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f});
    add_timed_series("B", c.hours);
    console.clear();
    if (c.message == nullptr) {
      EXPECT_NO_THROW(derive(store, options)) << c.label << "\n" << console;
      continue;
    }
    EXPECT_THROW(derive(store, options), ProgramExit) << c.label;
    std::size_t start = console.find("\nERROR");
    ASSERT_NE(start, std::string::npos) << c.label;
    EXPECT_EQ(console.substr(start, console.find("\nPress Enter") - start), c.message) << c.label;
  }
}

TEST_F(TimeBase, ZeroFlowPaddingKeepsTimesWithTheirValues) {
  options.output_format = OutputFormat::ts2;
  options.zero_start = true;
  options.zero_end = true;
  add_timed_series("A", {0.0f, 0.25f, 0.5f});
  add_timed_series("B", {1.0f, 1.5f});
  derive(store, options);
  EXPECT_EQ(store.at(1).hours, (std::vector<float>{-0.25f, 0.0f, 0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(store.at(2).hours, (std::vector<float>{0.75f, 1.0f, 1.5f, 1.75f}));
  EXPECT_EQ(store.at(2).count, 4);
  EXPECT_EQ(store.at(2).value(1), 0.0f);
  EXPECT_EQ(store.at(2).value(4), 0.0f);
}

TEST_F(TimeBase, ZeroFlowAtTheStartKeepsEverySeriesValue) {
  // The second series has a finer step than the first, so it holds more
  // values than the common axis has steps; .ts2 writes all of them.
  options.output_format = OutputFormat::ts2;
  for (bool zero_end : {false, true}) {
    store = HydrographStore{};
    options.zero_start = true;
    options.zero_end = zero_end;
    add_timed_series("A", {0.0f, 0.5f, 1.0f});
    add_timed_series("B", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f});
    derive(store, options);
    std::vector<float> expected{0, 1, 2, 3, 4, 5, 6, 7};
    if (zero_end) {
      expected.push_back(0);
    }
    const Series& b = store.at(2);
    ASSERT_EQ(b.count, static_cast<int>(expected.size())) << zero_end;
    std::vector<float> values;
    for (int j = 1; j <= b.count; ++j) {
      values.push_back(b.value(j));
    }
    EXPECT_EQ(values, expected) << zero_end;
    EXPECT_EQ(b.hours.size(), expected.size()) << zero_end;
  }

  // A series that already fills its table has no room for the zero.
  store = HydrographStore{};
  options.zero_end = false;
  add_timed_series("A", {0.0f, 0.5f, 1.0f});
  std::vector<float> full(k_max_values);
  for (std::size_t j = 0; j < full.size(); ++j) {
    full[j] = static_cast<float>(j) / 60.0f;
  }
  add_timed_series("B", full);
  console.clear();
  EXPECT_THROW(derive(store, options), ProgramExit);
  EXPECT_NE(console.find("\nERROR - Exceeded maximum number of 10000 points in a time-series with "
                         "zero flow added at the start.\n"),
            std::string::npos)
      << console;
}

}  // namespace
}  // namespace flowpack
