// One large URBS file has the cores to itself: the rows of its table are
// read in ranges on the worker threads, each straight into the series' slots,
// and the ranges' step times are taken in order. The outputs, the console
// and the first fault must be what -j1's reading in one piece gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../run_flowpack.h"
#include "same_outcome.h"

namespace fs = std::filesystem;
using flowpack_test::expect_same_outcome;
using flowpack_test::Outcome;
using flowpack_test::run_and_collect;
using flowpack_test::write_file;

namespace {

struct LargeUrbs {
  const char* label;
  bool dates = false;    // the date column (-date) instead of the time
  bool wrapped = false;  // each row's flows run on over lines of ten
  bool crlf = false;
  // Replaces the first line of row `row` (0-based): a fault, or a row that
  // reads otherwise than the rest.
  int row = -1;
  const char* replacement = "";
  std::size_t replaced = std::string::npos;  // leading characters replaced
  // The file ends before the rows the header counts.
  bool ends_early = false;
  // The run ends at a fault, before any output: one format is enough.
  bool fails = false;
};

constexpr int k_locations = 100;
constexpr int k_rows = 9900;

// The date text of row j, 30 minutes apart from the start of 2001, as the
// model writes it ("Wed Jan 31 2001 23:00:00").
std::string date_text(int j) {
  using namespace std::chrono;
  const sys_time<minutes> at = sys_days{year{2001} / January / 1} + minutes{30 * j};
  const sys_days day = floor<days>(at);
  const year_month_day ymd{day};
  const hh_mm_ss<minutes> time{at - day};
  static const char* const k_days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const k_months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %02u %d %02d:%02d:00", k_days[weekday{day}.c_encoding()],
                k_months[unsigned{ymd.month()} - 1], unsigned{ymd.day()}, int{ymd.year()},
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
  return text;
}

// 100 locations over 9900 rows: 9 to 11 MB, past the size a file is read in
// ranges from.
std::string large_urbs(const LargeUrbs& shape) {
  std::string text =
      " URBS Unified River Basin Simulator   Version 6.30\n Run: generated\n\n"
      "DATA PARAMETERS : Locations = " +
      std::to_string(k_locations) + "  Values = " + std::to_string(k_rows) + "\n " +
      std::string(57, '-') + "\n";
  const std::string lead(shape.dates ? 25 : 19, ' ');
  std::string names = lead;
  std::string types = lead;
  char cell[64];
  for (int i = 1; i <= k_locations; ++i) {
    std::snprintf(cell, sizeof cell, "L%-8d", i);
    names += cell;
    types += "Calc     ";
  }
  text += names + "\n" + types + "\n";
  const int rows = shape.ends_early ? k_rows - 300 : k_rows;
  std::string line;
  for (int j = 0; j < rows; ++j) {
    if (shape.dates) {
      line = date_text(j) + " ";
    } else {
      std::snprintf(cell, sizeof cell, "%10.4f         ", j / 12.0);
      line = cell;
    }
    for (int i = 1; i <= k_locations; ++i) {
      const double x = j / (400.0 + 37 * i);
      std::snprintf(cell, sizeof cell, "%9.3f", (2.0 + i % 13) * x * std::exp(1.0 - x));
      line += cell;
      if (shape.wrapped && i % 10 == 0 && i < k_locations) {
        line += "\n                   ";
      }
    }
    if (j == shape.row) {
      line.replace(0, std::min(shape.replaced, line.find('\n')), shape.replacement);
    }
    text += line + "\n";
  }
  if (shape.crlf) {
    std::string with_returns;
    with_returns.reserve(text.size() + text.size() / 16);
    for (char c : text) {
      with_returns += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return with_returns;
  }
  return text;
}

const LargeUrbs k_large_urbs[] = {
    {.label = "times"},
    {.label = "times_wrapped", .wrapped = true},
    {.label = "dates", .dates = true},
    {.label = "dates_crlf", .dates = true, .crlf = true},
    // Late faults: the run must end with the same first message.
    {.label = "value_not_read_late",
     .row = 8000,
     .replacement = "  700.0000      1.0     x.5",
     .fails = true},
    {.label = "dated_value_not_read_late",
     .dates = true,
     .row = 8000,
     .replacement = "Mon Oct 15 2001 00:00:00  1.0 x.5",
     .fails = true},
    {.label = "date_not_read_late",
     .dates = true,
     .row = 9000,
     .replacement = "Mon Xyz 15 2001 00:00",
     .replaced = 21,
     .fails = true},
    // A row cut short: with dates a fault; without, its flows run on into
    // the lines of the rows after, and the file ends before the last row.
    {.label = "dated_row_cut_short_late",
     .dates = true,
     .row = 7800,
     .replacement = "Mon Oct 15 2001 00:00:00  1.0 2.5",
     .fails = true},
    {.label = "row_cut_short_late",
     .wrapped = true,
     .row = 7800,
     .replacement = "  650.0000      1.0 2.5",
     .fails = true},
    {.label = "ends_early", .ends_early = true, .fails = true},
    {.label = "dated_ends_early", .dates = true, .ends_early = true, .fails = true},
    // An empty time field keeps the time the slot held, which a range read
    // apart does not have; the rows after it read as before.
    {.label = "time_left_empty_late",
     .wrapped = true,
     .row = 7000,
     .replacement = "         ,",
     .replaced = 10},
};


void PrintTo(const LargeUrbs& shape, std::ostream* out) {
  *out << shape.label;
}

class LargeUrbsFile : public ::testing::TestWithParam<LargeUrbs> {};

TEST_P(LargeUrbsFile, ReadInRangesGivesWhatOnePieceDoes) {
  const LargeUrbs& shape = GetParam();
  flowpack_test::TempFolder temp;
  const std::string input = large_urbs(shape);
  ASSERT_GT(input.size(), std::size_t{8} << 20);
  write_file(temp.path() / "big.q", input);
  const std::vector<const char*> formats = shape.fails
                                               ? std::vector<const char*>{"-ts1"}
                                               : std::vector<const char*>{"-ts1", "-csv", "-ts2"};
  for (const char* format : formats) {
    SCOPED_TRACE(format);
    std::map<std::string, Outcome> runs;
    for (const char* workers : {"-j1", "-j2", "-j4"}) {
      const fs::path work = temp.path() / (std::string(format) + workers);
      fs::create_directories(work);
      fs::copy_file(temp.path() / "big.q", work / "big.q");
      std::vector<std::string> args = {workers, "-b", "-urbs", format};
      if (shape.dates) {
        args.emplace_back("-date");
      }
      args.emplace_back("big.q");
      runs[workers] = run_and_collect(work, args);
      ASSERT_FALSE(runs[workers].run.timed_out) << workers;
    }
    const Outcome& one = runs["-j1"];
    // Either outputs beside the input, or the fault that ended the run.
    EXPECT_EQ(one.run.status, shape.fails ? 1 : 0) << one.run.console;
    EXPECT_EQ(one.files.size() > 1, !shape.fails);
    for (const char* workers : {"-j2", "-j4"}) {
      SCOPED_TRACE(workers);
      expect_same_outcome(one, runs[workers]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargeUrbsFile, ::testing::ValuesIn(k_large_urbs),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
