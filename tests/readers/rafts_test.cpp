/*
 * Checks the RAFTS reader against hydrograph text built in memory. storm() writes a header of
 * storm number, catchment count, increment count and time step, then one name line and several
 * value lines per catchment, and with_file runs a scan over that text with the console captured.
 * rafts_storm_extents is tested for where each storm ends, judged from headers alone. read_rafts
 * is tested for series times, format messages and the fatal errors that end a run. The multi-storm
 * test hands read_rafts one StormExtent per storm over the same LineReader, so storm 2 starts
 * where storm 1 stopped.
 */
#include "readers/rafts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../console_fixture.h"
#include "driver/console_sink.h"
#include "support/console.h"
#include "support/units.h"

namespace flowpack {
namespace {

// A storm of m catchments of n flows: the header, then per catchment a name
// line and ceil(n/5) value lines.
std::string storm(int k, int m, int n, const char* dt = "5.0") {
  std::string text = "  " + std::to_string(k) + "  " + std::to_string(m) + "  " +
                     std::to_string(n) + "  " + dt + "\n";
  for (int c = 0; c < m; ++c) {
    text += "SUB     " + std::to_string(c) + " Catchment " + std::to_string(c) + "\n";
    // Each value line holds two numbers whatever n is; only the number of lines, ceil(n/5),
    // matters to the extents. For example, n = 12 gives lines for j = 0, 5 and 10.
    for (int j = 0; j < n; j += 5) {
      text += "       1.000       2.000\n";
    }
  }
  return text;
}

// Runs `scan` over the lines of the text, with the console captured.
template <typename Scan>
std::string with_file(const std::string& text, Scan&& scan) {
  std::string console;
  // Capture and the empty scripted input are set before the reader is built and undone after its
  // block closes, so a fatal end's prompt lands in the string and no keyboard input is waited for.
  console_capture(&console);
  console_script_input("");
  {
    LineReader lines(text);
    try {
      // A fatal end appends its exit mark after the console text, while a NothingOfKind throw
      // appends only the bracketed contents and missing text.
      const int status = flowpack_test::run_to_end([&] { scan(lines); });
      console += flowpack_test::exit_mark(status);
    } catch (const NothingOfKind& nothing) {
      console += "[no " + nothing.contents + ": " + nothing.missing + "]";
    }
  }
  console_capture(nullptr);
  console_use_stdin();
  return console;
}

TEST(Rafts, FieldWidthIsJudgedByTheLengthOfTheFirstValueLine) {
  const struct {
    std::size_t length;
    int width;
  } cases[] = {{100, 20}, {81, 20}, {80, 16}, {61, 16}, {60, 12}, {24, 12}, {0, 12}};
  for (const auto& c : cases) {
    std::string line(c.length, '9');
    EXPECT_EQ(rafts_field_width(line), c.width) << c.length;
    EXPECT_EQ(rafts_field_width(line + "    "), c.width) << "trailing blanks do not count";
  }
}

TEST(Rafts, StormsAreFoundFromTheirHeadersAlone) {
  const struct {
    std::string file;
    std::vector<std::int64_t> last_lines;
  } cases[] = {
      {storm(1, 3, 12), {13}},  // 1 + 3 × (1 + 3)
      {storm(1, 2, 5) + storm(2, 1, 6) + storm(3, 0, 7), {5, 9, 10}},
      // A header may run on over the next lines.
      {"  1  2\n  5  5.0\n" + storm(1, 2, 5).substr(storm(1, 2, 5).find('\n') + 1), {6}},
      // Blank lines between storms and after the last are passed over.
      {storm(1, 1, 5) + "\n  \n" + storm(2, 1, 5) + "\n", {3, 8}},
      // A file that ends inside its last storm still counts that storm.
      {storm(1, 1, 5) + "  2  4  5  5.0\nSUB     1 A\n", {3, 12}},
  };
  for (const auto& c : cases) {
    std::vector<StormExtent> storms;
    std::string console =
        with_file(c.file, [&](LineReader& lines) { storms = rafts_storm_extents(lines); });
    EXPECT_EQ(console, "") << c.file;
    ASSERT_EQ(storms.size(), c.last_lines.size()) << c.file;
    for (std::size_t k = 0; k < storms.size(); ++k) {
      EXPECT_EQ(storms[k].last_line, c.last_lines[k]) << c.file << " storm " << k + 1;
    }
  }
  std::vector<StormExtent> storms;
  with_file(storm(1, 4, 12, "2.5"),
            [&](LineReader& lines) { storms = rafts_storm_extents(lines); });
  ASSERT_EQ(storms.size(), 1u);
  EXPECT_EQ(storms[0].series, 4);
  EXPECT_EQ(storms[0].steps, 12);
  EXPECT_EQ(storms[0].step, 2.5f);
}

TEST(Rafts, StormHeadersThatCannotBeTrustedEndTheRun) {
  const struct {
    std::string file;
    std::string console;
  } cases[] = {
      {storm(1, 1, 5) + storm(3, 1, 5),
       "\nERROR - RAFTS storm header at line 4 gives storm number 3; storm 2 expected\n"},
      {storm(1, 1, 0),
       "\nERROR - RAFTS storm header at line 1 gives 0 time increments; at least 1 "
       "expected\n"},
      {"  1  -2  5  5.0\n",
       "\nERROR - RAFTS storm header at line 1 gives -2 catchments; 0 or more expected\n"},
      {"  1  2  12.5  5.0\n", "ERROR - Reading input file at line           1\n"},
      {"  1  2  12\n", "ERROR - Reading input file at line           1\n"},
      {"  1  2  10001  5.0\n",
       "\nERROR - Exceeded maximum number of 10000 points in a RAFTS time-series.\n"},
  };
  for (const auto& c : cases) {
    std::string console =
        with_file(c.file, [](LineReader& lines) { (void)rafts_storm_extents(lines); });
    // Every header fault ends through the same close, so each expected console is the message
    // followed by the prompt and exit status 1.
    EXPECT_EQ(console, c.console + "\nPress Enter to Close\n[exit 1]") << c.file;
  }
}

TEST(Rafts, AFileThatBreaksOffOrHoldsTextEndsTheRunAtItsLine) {
  const struct {
    std::string file;
    std::string console;
  } cases[] = {
      {"  1  1  7  5.0\nSUB     1 A\n       1.000         abc\n",
       "ERROR - Reading input file at line           3\n"},
      {"  1  1  7  5.0\nSUB     1 A\n",
       "\nERROR - A value line of RAFTS catchment A expected after line 2\n"},
      {"  1  1  7  5.0\nSUB     1 A\n       1.000\n",
       "\nERROR - A value line of RAFTS catchment A expected after line 3\n"},
  };
  // Seven flows need two value lines, so a file that stops after the name line or after one value
  // line is cut short, and the message names the last line read.
  for (const auto& c : cases) {
    HydrographStore store;
    RunOptions options;
    options.input_format = FileKind::rafts;
    std::string console = with_file(c.file, [&](LineReader& lines) {
      ConsoleSink messages;
      ReaderRun run{&lines, store, options, 1, {}, {}, nullptr, &messages};
      read_rafts(run);
    });
    EXPECT_TRUE(console.ends_with(c.console + "\nPress Enter to Close\n[exit 1]"))
        << c.file << "\ngave:\n"
        << console;
  }
}

TEST(Rafts, AFileWithoutAStormHeaderAtItsStartIsNoRaftsFile) {
  const std::string none = "[no RAFTS storm: no storm header line of numbers at its start]";
  // An empty file, one of blank lines only, and one that opens with text all make both entry
  // points throw NothingOfKind before printing anything, so the console holds only the bracketed
  // note.
  for (const std::string& file :
       std::vector<std::string>{"", "\n  \n", "Notes on the study\n" + storm(1, 1, 5)}) {
    HydrographStore store;
    RunOptions options;
    options.input_format = FileKind::rafts;
    EXPECT_EQ(with_file(file,
                        [&](LineReader& lines) {
                          ReaderRun run{&lines, store, options, 1};
                          read_rafts(run);
                        }),
              none)
        << file;
    EXPECT_EQ(with_file(file, [&](LineReader& lines) { rafts_storm_extents(lines); }), none)
        << file;
  }
}

TEST(Rafts, ABlankLastLineHoldsNoCatchment) {
  HydrographStore store;
  RunOptions options;
  options.input_format = FileKind::rafts;
  // The value lines are 24 characters long, which falls in the 12-wide case and gives 5g12; the
  // trailing blank line is passed over rather than read as a third catchment.
  std::string console = with_file(storm(1, 2, 7, "2.5") + "\n", [&](LineReader& lines) {
    ConsoleSink messages;
      ReaderRun run{&lines, store, options, 1, {}, {}, nullptr, &messages};
    read_rafts(run);
  });
  EXPECT_TRUE(console.ends_with("(5g12 format)...\n...Finished Extracting Data\n")) << console;
  ASSERT_EQ(store.series_count, 2);
  EXPECT_EQ(store.at(2).first_time, 2.5f);  // the first flow is one increment in
  // Seven increments of 2.5 end at 7 × 2.5 = 17.5.
  EXPECT_EQ(store.at(2).last_time, 17.5f);
}

TEST(Rafts, AStormOfAMultiStormFileEndsAtItsLastLine) {
  // Storm 2's header promises two catchments, the file holds one.
  std::string file = storm(1, 2, 3) + storm(2, 1, 3) + "\n";
  HydrographStore store;
  RunOptions options;
  options.input_format = FileKind::rafts;
  options.multi_event = options.multi_rafts = true;
  const StormExtent storms[] = {{"", 2, 3, 5.0f, 5}, {"", 2, 3, 5.0f, 10}};
  std::string console = with_file(file, [&](LineReader& lines) {
    for (std::int32_t k = 1; k <= 2; ++k) {
      // The count is reset and the storm number set before each read, so each storm's series count
      // starts again and its peaks are kept under that storm.
      store.series_count = 0;
      store.peaks.storm = k;
      ConsoleSink messages;
      ReaderRun run{&lines, store, options, k, {}, {}, &storms[k - 1], &messages};
      read_rafts(run);
      EXPECT_EQ(store.series_count, k == 1 ? 2 : 1);
      EXPECT_EQ(lines.line_number(), k == 1 ? 5 : 9);
    }
  });
  EXPECT_NE(console.find("...Finished Extracting Data for storm: 1\n"), std::string::npos);
  EXPECT_EQ(console.substr(console.rfind("...Reading")),
            "...Reading RAFTS Hydrograph: Catchment 0 (5g12 format)...\n"
            "\nERROR - A catchment name line of RAFTS storm 2 expected after line 9\n"
            "\nPress Enter to Close\n[exit 1]");
  // Each storm's peaks are its own.
  ASSERT_EQ(store.peaks.storms.size(), 2u);
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 1).peak, 2.0f);
  EXPECT_EQ(lone_file_peak(store.peaks, 2, 1).peak, 2.0f);
  EXPECT_EQ(lone_file_peak(store.peaks, 2, 1).file, 1);
}

}  // namespace
}  // namespace flowpack
