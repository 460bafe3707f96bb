/*
 * Tests the RORB reader by running it through run_reader on text that begins with a hydrograph
 * summary heading, and checks the series names, values, last times, refusals and peaks that
 * result. Each test walks a table of cases. Successful runs are expected to end with status -1 and
 * refused runs with status 1. The store is indexed from 1. Each series' last_time is the Time
 * column read as hours and given in minutes. When two columns share a name, they share one peak
 * record.
 */
#include "readers/rorb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_harness.h"

namespace flowpack {
namespace {

using flowpack_test::run_reader;
using flowpack_test::values_of;

// Every run sets a 5-minute step, but the expected last times follow the Time column rather than a
// count of steps. For example, one row at 0.5 gives 30, and six rows ending at 1.25 give 75.
RunOptions rorb_options() {
  RunOptions options;
  options.input_format = FileKind::rorb;
  options.step_minutes = 5.0f;
  return options;
}

// The summary heading is three lines long, so the first table header is the fourth line of each
// text. The error messages below count from that. A text without this heading is refused in the
// "no summary" case.
const std::string k_summary = " Hydrograph summary\n ******************\n\n";

TEST(RorbReader, NamesTimesAndBlockEnds) {
  // The number of series follows the flows on a row, not the words of the header. In the second
  // case the header names three hydrographs but each row holds four flows, so a fourth series
  // appears with an empty id.
  const struct {
    const char* label;
    std::string table;
    std::vector<std::string> names;
    std::vector<std::vector<float>> values;
    float last_time;  // last time of the last series, minutes
  } cases[] = {
      {"names at columns 13-22 and 23-32 as in older output",
       "Step  Time  Hyd001    Hyd002    \n1  0.5  3.2  4.1\n",
       {"Hyd001", "Hyd002"},
       {{3.2f}, {4.1f}},
       30.0f},
      {"a header with fewer words than hydrographs falls back to the fixed fields",
       "  Step  Time  Hyd001    Hyd002    Hyd003\n1 0 1 2 3 4\n2 0.25 5 6 7 8\n",
       {"Hyd001", "Hyd002", "Hyd003", ""},
       {{1, 5}, {2, 6}, {3, 7}, {4, 8}},
       15.0f},
      {"names are cut at ten characters",
       "    Inc    Time    Hyd0001   Upper_Creek_Inflow\n  1  0.0  1.5  2.5\n",
       {"Hyd0001", "Upper_Cree"},
       {{1.5f}, {2.5f}},
       0.0f},
      {"a line starting with a tab ends the rows",
       "Inc Time Hyd001\n 1 0.0 1.0\n 2 0.25 2.0\n\t3 0.5 3.0\n",
       {"Hyd001"},
       {{1.0f, 2.0f}},
       15.0f},
      {"a header right below the rows starts the next block; the last line is a row",
       "Inc Time Hyd001\n 1 0.0 1.0\n 2 0.25 2.0\nInc Time Hyd002\n 1 0.0 7.0\n 2 0.25 9.0",
       {"Hyd001", "Hyd002"},
       {{1.0f, 2.0f}, {7.0f, 9.0f}},
       15.0f},
      {"rows with commas, an empty field, later fields or tabs among plain rows",
       "Inc Time Hyd001 Hyd002\n 1 0.0 1.0 2.0\n 2,0.25,3.0,4.0\n 3 0.5 5.0 6.0 99 extra\n"
       " 4 0.75,,8.0\n 5 1.0 9.0 10.0\n 6\t1.25\t11\t12\n",
       {"Hyd001", "Hyd002"},
       {{1, 3, 5, 0, 9, 11}, {2, 4, 6, 8, 10, 12}},
       75.0f},
  };
  // An ASSERT that fails returns from the whole test, so any cases after a failed one are not run.
  for (const auto& c : cases) {
    // Every table gets the summary heading prepended, so only the table part differs from case to
    // case.
    auto outcome = run_reader(read_rorb, k_summary + c.table, rorb_options());
    ASSERT_EQ(outcome.exit_status, -1) << c.label << "\n" << outcome.console;
    // The expected count includes unnamed series, such as the empty fourth name in the fallback
    // case.
    ASSERT_EQ(outcome.store.series_count, static_cast<std::int32_t>(c.names.size())) << c.label;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      // The store is indexed from 1, so case entry i is series i + 1.
      auto n = static_cast<std::int32_t>(i + 1);
      EXPECT_EQ(outcome.store.at(n).id, c.names[i]) << c.label;
      EXPECT_EQ(values_of(outcome.store, n), c.values[i]) << c.label << " series " << n;
    }
    // Only the last series' end time is compared. In the comma case its rows run to time 1.25
    // hours, which is 75 minutes.
    EXPECT_EQ(outcome.store.at(outcome.store.series_count).last_time, c.last_time) << c.label;
  }
}

TEST(RorbReader, RefusesWhatItCannotConvert) {
  // Each wide row holds a step of 1, a time of 0 and 4000 flows.
  std::string wide_row = "1 0";
  for (int q = 0; q < 4000; ++q) {
    wide_row += " 1";
  }
  // Three such blocks, separated by blank lines and each under its own header, ask for 12000
  // series. That is more than the 10000 the store allows.
  std::string three_wide_blocks;
  for (int b = 0; b < 3; ++b) {
    three_wide_blocks += "Inc Time Hyd001\n" + wide_row + "\n\n";
  }
  // This block has 10001 rows under one header, one more than the 10000 points a series holds.
  std::string long_block = "Inc Time Hyd001\n";
  for (int j = 1; j <= 10001; ++j) {
    long_block += std::to_string(j) + " 0.25 1.5\n";
  }
  // The quoted line in each message is the input's own line. The "hyd" case reads "End of
  // hydrograph summary" on the seventh line as a header, because it holds "hyd", and then finds
  // text below it. The "2.0" step fails on the sixth line.
  const struct {
    const char* label;
    std::string text;
    std::string message;
  } cases[] = {
      {"no summary", "Inc Time Hyd001\n1 0 1\n",
       "RORB hydrograph table: no \"Hydrograph summary\" line"},
      {"no first header", k_summary + "Inc Time Flow\n1 0 1\n",
       "\nERROR - Could not find a \"Hyd001\" or \"Hyd0001\" header line after the hydrograph "
       "summary in RORB .out file\n"},
      {"a header above a blank line", k_summary + "Inc Time Hyd001\n\n1 0 1\n",
       "\nERROR - A data line with the step, the time and at least one flow of RORB "
       "hydrographs expected after line 4\n"},
      {"a later line holding 'hyd' above text",
       k_summary + "Inc Time Hyd001\n1 0 1\n\nEnd of hydrograph summary\nRun complete\n",
       "\nERROR - A data line with the step, the time and at least one flow of RORB "
       "hydrographs expected after line 7\n"},
      {"a header as the last line", k_summary + "Inc Time Hyd001\n1 0 1\nInc Time Hyd002\n",
       "\nERROR - A data line with the step, the time and at least one flow of RORB "
       "hydrographs expected after line 6\n"},
      {"a row whose step is not an integer", k_summary + "Inc Time Hyd001\n1 0 1\n2.0 0.25 3\n",
       "ERROR - Reading input file at line           6\n"},
      {"more series than the store holds", k_summary + three_wide_blocks,
       "\nERROR - Exceeded maximum number of 10000 RORB time-series allowed.\n"},
      {"more rows than a series holds", k_summary + long_block,
       "\nERROR - Exceeded maximum number of 10000 points in a RORB time-series.\n"},
  };
  for (const auto& c : cases) {
    auto outcome = run_reader(read_rorb, c.text, rorb_options());
    // Only the status and the presence of the message are checked, not the rest of the console.
    EXPECT_EQ(outcome.exit_status, 1) << c.label;
    // The "no summary" message is in nothing_of_kind and the others are in the console, so one
    // find over both texts covers every case.
    EXPECT_NE((outcome.console + outcome.nothing_of_kind).find(c.message), std::string::npos)
        << c.label << "\n" << outcome.console;
  }
}

TEST(RorbReader, PeaksStartFromTheFirstValue) {
  // The header names Hyd001 twice, once at each end. Their flows are -2, -3 and -1, -6, while
  // Hyd002 has -5, -4.
  auto outcome = run_reader(read_rorb,
                            k_summary +
                                "Inc Time Hyd001 Hyd002 Hyd001\n"
                                "1 0.0 -2.0 -5.0 -1.0\n"
                                "2 0.25 -3.0 -4.0 -6.0\n",
                            rorb_options());
  ASSERT_EQ(outcome.exit_status, -1) << outcome.console;
  // Every flow is far above the empty-cell value, so a peak that did not
  // start from the first value would still be right; these are all below 0.
  const FilePeaks& peaks = outcome.store.peaks;
  // There are three columns but only two records, because the two Hyd001 columns fold into one.
  ASSERT_EQ(peaks.count(), 2);
  EXPECT_EQ(lone_file_peak(peaks, 1, 1).peak, -1.0f);  // both Hyd001 series share the record
  // Hyd002 goes from -5 to -4, so its peak is -4. A peak that started from 0 would stay at 0.
  EXPECT_EQ(lone_file_peak(peaks, 1, 2).peak, -4.0f);
  EXPECT_EQ(lone_file_peak(peaks, 1, 2).file, 1);
}

}  // namespace
}  // namespace flowpack
