/*
 * Tests read_wbnm over WBNM meta-file text held in memory, in two layouts: plain storms of
 * hydrograph blocks, and storms that hold tagged simulations. The fixture keeps the text in file
 * with a LineReader over it. read builds a ReaderRun from that reader, the store and the options,
 * so a second read continues where the first stopped. The checks cover series values and local
 * flows, peak summary records, the WARNINGs for a cut-short meta file or unconverted simulations,
 * ERRORs that name the line, the table limits and files cut off inside a block.
 */
#include "readers/wbnm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "../console_fixture.h"
#include "driver/console_sink.h"
#include "readers/wbnm_simulations.h"

namespace flowpack {
namespace {

// Column header that each hydrograph block needs before its rows; each row has nine numbers, and
// the ninth is read as the series value.
constexpr const char* k_header = "  Time Rain Rainperv Qtop Qbot Qper Qimp Qinto_OS Qout_OS Stage\n";
// Six lines that stand before the rows of a peak summary; with only one of them the reader stops
// with an ERROR.
constexpr const char* k_six = "h1\nh2\nh3\nh4\nh5\nh6\n";

class WbnmReader : public flowpack_test::ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
  }
  // The old reader is dropped before file is replaced, since it views file's buffer; the new one
  // reads the new text from its first line.
  LineReader& open(const std::string& text) {
    lines.reset();
    file = text;
    lines.emplace(std::string_view(file));
    return *lines;
  }
  // series_count is set to 0 so each read fills the table from series 1, while the peaks stay in
  // the store across reads.
  void read(std::int32_t storm = 1, const StormExtent* extent = nullptr) {
    store.series_count = 0;
    ReaderRun run{&*lines, store, options, storm, "T_Meta.out", {}, extent, &messages};
    // A fault is printed and ends the run, as the program does with it.
    try {
      read_wbnm(run);
    } catch (const Error& fault) {
      end_with_fault(fault);
    }
  }
  ConsoleSink messages;
  std::string file;  // what the reader reads
  std::optional<LineReader> lines;
  HydrographStore store;
  RunOptions options;
};

TEST_F(WbnmReader, ReadsStormOneAndStopsAtTheNextStorm) {
  // Storm by storm, as a multi-storm run reads the file.
  options.multi_event = true;
  // Storm 1 holds two blocks, and the comma-separated first row of Node 7 is read too; storm 2's
  // block must stay unread until read(2).
  open(std::string("#####START_STORM#1\n") +
       "#####start_hydrographs_Outlet\n" + k_header +
       "0 1 2 3 4 5.5 1.5 8 20\n"
       "10 1 2 3 4 1 1 8 30\n"
       "#####START_HYDROGRAPHS_  Node 7\n" + k_header +
       "0,0,0,0,0,1,2,0,5\n"
       "10 0 0 0 0 1 2 0 6\n"
       "#####START_STORM#2\n"
       "#####START_HYDROGRAPHS_Storm2\n" + k_header + "0 0 0 0 0 0 0 0 1\n");
  read();
  ASSERT_EQ(store.series_count, 2);
  EXPECT_EQ(store.at(1).id, "Outlet");
  EXPECT_EQ(store.at(1).value(1), 20.0f);
  // Local flow here matches the sixth plus the seventh value of the row: 5.5 + 1.5 = 7.
  EXPECT_EQ(store.at(1).local(1), 7.0f);
  EXPECT_EQ(store.at(1).last_time, 10.0f);
  EXPECT_EQ(store.at(2).id, "  Node 7");  // leading blanks are part of the name
  EXPECT_EQ(store.at(2).value(2), 6.0f);
  std::string_view line;
  ASSERT_TRUE(lines->next(line));
  EXPECT_EQ(line, "#####START_STORM#2");  // left for the next storm's run
  // The line taken by next is put back, so read(2) begins at START_STORM#2.
  lines->step_back();
  read(2);
  ASSERT_EQ(store.series_count, 1);
  EXPECT_EQ(store.at(1).id, "Storm2");
}

// A last row with no line end, after a row ending in \r\n, still counts: two points, the last at
// time 5.
TEST_F(WbnmReader, LastLineOfTheFileIsData) {
  open(std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
       "0 0 0 0 0 0 0 0 1\r\n5 0 0 0 0 0 0 0 2");
  read();
  ASSERT_EQ(store.series_count, 1);
  EXPECT_EQ(store.at(1).count, 2);
  EXPECT_EQ(store.at(1).last_time, 5.0f);
}

TEST_F(WbnmReader, AMetaFileWithoutItsClosingLineWasCutShort) {
  const std::string storm_one = std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") +
                                k_header + "0 0 0 0 0 0 0 0 1\n5 0 0 0 0 0 0 0 2\n";
  const std::string storm_two = "#####START_STORM#2\n#####START_HYDROGRAPHS_A\n";
  const std::string closing = "#####END_META_FILE#######\n";
  const auto cut = [](int line) {
    return "\nWARNING - T_Meta.out is cut short: it ends at line " + std::to_string(line) +
           " without the #####END_META_FILE line that closes a complete file.\n";
  };
  const struct {
    const char* label;
    std::string file;
    std::string console;
  } cases[] = {
      {"closed", "#####START_META_FILE####\n" + storm_one + closing, ""},
      {"closed, blank lines after", "#####START_META_FILE####\n" + storm_one + closing + "\n  \n",
       ""},
      {"no closing line", "#####START_META_FILE####\n" + storm_one + "#####END_RESULTS\n", cut(7)},
      {"a later storm cut off", "#####START_META_FILE####\n" + storm_one + storm_two, cut(8)},
      {"text after the closing line", "#####START_META_FILE####\n" + storm_one + closing + "x\n",
       cut(8)},
      {"no opening line either: no meta file", storm_one, ""},
  };
  for (const auto& c : cases) {
    console.clear();
    store.input_warning = false;
    open(c.file);
    read();
    // Only a WARNING after the console's first line counts: the text from the first "\nWARNING" on
    // is compared, or an empty string when there is none.
    EXPECT_EQ(console.substr(console.find('\n') + 1).find("WARNING") == std::string::npos
                  ? std::string()
                  : console.substr(console.find("\nWARNING")),
              c.console)
        << c.label;
    // input_warning is set exactly when the cut-short WARNING is expected, and storm 1 is still
    // read in every case.
    EXPECT_EQ(store.input_warning, !c.console.empty()) << c.label;
    EXPECT_EQ(store.series_count, 1) << c.label;
  }
}

TEST_F(WbnmReader, PeakRecordsKeepTheLargerAndTheEarlierOnATie) {
  std::string file_one = std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
                         "0 0 0 0 0 0 0 0 1\n#####START_PEAK_SUMMARY\n" + k_six +
                         "OUTLET       0 0 0 0 0 0 0 5.0\n"
                         "Inlet        0 0 0 0 0 0 0 2.0\n";
  open(file_one);
  read();
  // The keys are saved before clear_file_peaks, to show that the second file's "  Outlet" gets the
  // same key.
  const std::vector<std::string> first_keys = store.peaks.keys;
  clear_file_peaks(store.peaks);
  open(std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
       "0 0 0 0 0 0 0 0 1\n#####START_PEAK_SUMMARY\n" + k_six +
       "  Outlet    0 0 0 0 0 0 0 5.0\n"   // same record (case and blanks ignored), equal peak
       "Inlet        0 0 0 0 0 0 0 2.5\n"
       "New          0 0 0 0 0 0 0 NaN\n");
  read();
  // "  Outlet" is keyed as "OUTLET" was, so that the run puts them in one row.
  ASSERT_EQ(store.peaks.count(), 3);
  EXPECT_EQ(store.peaks.keys[0], first_keys[0]);
  // lone_file_peak takes the storm and the 1-based place of a location: New sits at index 2 of
  // locations and at place 3.
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 1).peak, 5.0f);
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 2).peak, 2.5f);
  EXPECT_EQ(store.peaks.locations[2], "New");
  // A NaN peak is read and kept as NaN; the row is not refused.
  EXPECT_TRUE(std::isnan(lone_file_peak(store.peaks, 1, 3).peak));
}

TEST_F(WbnmReader, ErrorsNameTheLine) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
           "0 0 0 0 0 0 0 1\n",
       "ERROR - Reading input file at line           4"},
      {std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
           "#####END_HYDROGRAPHS_A\n",
       "ERROR - A data line of WBNM hydrograph A expected after line 3"},
      {"#####START_STORM#1\n#####START_HYDROGRAPHS_A\n",
       "ERROR - The column header line of WBNM hydrograph A expected after line 2"},
      {std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
           "0 0 0 0 0 0 0 0 1\n#####START_PEAK_SUMMARY\nh1\n",
       "ERROR - A header line of the WBNM peak summary expected after line 6"},
  };
  for (const auto& c : cases) {
    console.clear();
    // The store is reset so that one case's series and peaks do not carry into the next.
    store = HydrographStore{};
    open(c.text);
    EXPECT_THROW(read(), ProgramExit);
    EXPECT_EQ(error(), c.message);
  }
}

// The loops run from 0 to 10000: 10001 blocks, or 10001 rows in one block, each one past the limit
// of 10000. A single line h serves as the column header here.
TEST_F(WbnmReader, TableLimits) {
  std::string many_blocks = "#####START_STORM#1\n";
  for (int i = 0; i <= 10000; ++i) {
    many_blocks += "#####START_HYDROGRAPHS_S" + std::to_string(i) + "\nh\n0 0 0 0 0 0 0 0 1\n";
  }
  std::string long_block = std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header;
  for (int j = 0; j <= 10000; ++j) {
    long_block += "0 0 0 0 0 0 0 0 1\n";
  }
  open(many_blocks);
  EXPECT_THROW(read(), ProgramExit);
  EXPECT_EQ(error(), "ERROR - Exceeded maximum number of 10000 WBNM time-series allowed.");
  // Store and console are reset before the second limit is tried.
  store = HydrographStore{};
  console.clear();
  open(long_block);
  EXPECT_THROW(read(), ProgramExit);
  EXPECT_EQ(error(), "ERROR - Exceeded maximum number of 10000 points in a WBNM time-series.");
}

// One simulation as the current model writes it (cut down): a rain block
// to pass over, a tagged hydrograph block per subarea and a tagged peak table.
std::string simulation(const std::string& tag, const std::string& rows, const std::string& peak) {
  // Every marker line of the simulation ends in " ::tag", so each block is tied to its simulation.
  const std::string t = " ::" + tag + "\n";
  std::string text = "#####START_SIMULATION for DES16 storm with event ID of," + t;
  text += " Event AEP DURA PATT\n";
  text += "#####START_RAINFALL_GAUGE_HYETOGRAPHS" + t + "   Time  Rain\n 0.0 0.0 0.0\n";
  text += "#####END_RAINFALL_GAUGE_HYETOGRAPHS" + t;
  // The blanks between the block name and the tag are not part of the series id, which reads as
  // Sub01.
  text += "#####START_HYDROGRAPHS_Sub01      " + t + k_header + rows;
  text += "#####END_HYDROGRAPHS_Sub01      " + t;
  // The peak row's eighth number is the peak kept for the location: 4.5 for k_first.
  text += "##### WBNM - START_PEAK_SUMMARY #######" + t + k_six;
  text += "Sub01        0  0 0 0 0 0 0 " + peak + "\n";
  text += "##### WBNM - END_PEAK_SUMMARY #########" + t;
  return text;
}

const std::string k_storm_one =
    "#####START_STORM_BLOCK######\n  1  (storms 2 Total number of events O/A)\n"
    "#####START_STORM#1  \n1% AEP 60 min burst - all 10 patterns\n#####END_STORM#1\n";
// The first values are 3 and 7 and the peaks 4.5 and 8.5, each 1.5 above the first value, which
// the multi-event test relies on.
const std::string k_first =
    simulation("1-1.00-60-1PTP(DES16)", "0 0 0 0 0 1 2 0 3\n5 0 0 0 0 2 2 0 4\n", "4.5");
const std::string k_second =
    simulation("1-1.00-60-2PTP(DES16)", "0 0 0 0 0 0 0 0 7\n5 0 0 0 0 0 0 0 8\n", "8.5");

TEST_F(WbnmReader, StormOfSimulationsGivesItsFirstAndWarns) {
  // Without multi_event only the first simulation is converted, and the WARNING gives the count
  // and the first tag.
  open(k_storm_one + k_first + k_second + "#####END_RESULTS_STORM_  1\n");
  read();
  ASSERT_EQ(store.series_count, 1);
  EXPECT_EQ(store.at(1).id, "Sub01");  // the tag is not part of the name
  // value(2) is the ninth number of the second row, 4; local(1) is 1 + 2 = 3 from the first row.
  EXPECT_EQ(store.at(1).value(2), 4.0f);
  EXPECT_EQ(store.at(1).local(1), 3.0f);
  ASSERT_EQ(store.peaks.count(), 1);
  EXPECT_EQ(store.peaks.locations[0], "Sub01");
  // The table's value, not the largest printed.
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 1).peak, 4.5f);
  EXPECT_TRUE(store.input_warning);
  EXPECT_NE(console.find("WARNING - T_Meta.out holds 2 simulations; only the first, "
                         "::1-1.00-60-1PTP(DES16), was converted. Use -mw to convert each to "
                         "an output of its own."),
            std::string::npos)
      << console;
}

TEST_F(WbnmReader, SimulationWithoutHydrographsIsNamed) {
  const std::string empty = "#####START_SIMULATION for DES16 storm ::1-1.00-30-1PTP(DES16)\n";
  open(k_storm_one + empty + k_first);
  read();
  ASSERT_EQ(store.series_count, 1);
  EXPECT_EQ(store.at(1).value(1), 3.0f);  // the next simulation's
  EXPECT_TRUE(store.input_warning);
  EXPECT_NE(console.find("WARNING - Simulation ::1-1.00-30-1PTP(DES16) (storm 1, line 6) of "
                         "T_Meta.out holds no hydrographs."),
            std::string::npos)
      << console;
}

TEST_F(WbnmReader, RecordedStormOfOneSimulationReadsAsBefore) {
  const std::string tag = "1-Historic-Historic-Historic(REC";
  // A recorded-storm tag with a single simulation and a closing END_META_FILE line gives no
  // WARNING at all.
  open(k_storm_one + simulation(tag, "0 0 0 0 0 0 0 0 1\n20 0 0 0 0 0 0 0 2\n", "2.5") +
       "#####END_RESULTS_STORM_  1\n#####END_META_FILE####\n");
  read();
  ASSERT_EQ(store.series_count, 1);
  EXPECT_EQ(store.at(1).id, "Sub01");
  EXPECT_EQ(store.at(1).last_time, 20.0f);
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 1).peak, 2.5f);
  EXPECT_FALSE(store.input_warning);
  EXPECT_EQ(console.find("WARNING"), std::string::npos) << console;
}

TEST_F(WbnmReader, EverySimulationIsAnEventOfItsOwn) {
  open(k_storm_one + k_first + k_second + "#####START_STORM#2  \n2% AEP\n#####END_STORM#2\n" +
       simulation("2-2.00-60-1PTP(DES16)", "0 0 0 0 0 0 0 0 9\n", "10.5"));
  options.multi_event = true;
  std::vector<std::string> names;
  std::vector<long> starts;
  // The layout scan and wbnm_simulation_events name three events, two from storm 1 and one from
  // storm 2, and put the first line of each into starts.
  ASSERT_TRUE(wbnm_simulation_events(scan_wbnm_layout(*lines), *lines, "T_Meta.out", messages, names,
                                     starts));
  EXPECT_EQ(names, (std::vector<std::string>{"1pcAEP_60min_TP01", "1pcAEP_60min_TP02",
                                             "2pcAEP_60min_TP01"}));
  // The scan has read through the file, so the reader goes back to its start before the events are
  // read.
  lines->rewind();
  const float firsts[] = {3.0f, 7.0f, 9.0f};
  for (std::int32_t e = 1; e <= 3; ++e) {
    store.peaks.storm = e;
    StormExtent extent;
    // Events count from 1 and starts from 0; each read begins at its simulation's first line,
    // passed in the extent.
    extent.first_line = starts[static_cast<std::size_t>(e - 1)];
    read(e, &extent);
    ASSERT_EQ(store.series_count, 1) << e;
    EXPECT_EQ(store.at(1).id, "Sub01");
    EXPECT_EQ(store.at(1).value(1), firsts[e - 1]) << e;
    EXPECT_EQ(store.at(1).count, e == 3 ? 1 : 2) << e;
    // Each peak is 1.5 above the event's first value: 4.5, 8.5 and 10.5.
    EXPECT_EQ(lone_file_peak(store.peaks, e, 1).peak, firsts[e - 1] + 1.5f)
        << e;
  }
  EXPECT_FALSE(store.input_warning);
}

// A run that crashed leaves the file cut at a line end; a block the model
// would have closed is then known to be incomplete.
TEST_F(WbnmReader, FileCutShort) {
  // whole is cut where a chosen line starts, so each case ends at a line end.
  const std::string whole = k_storm_one + k_first;
  struct Case {
    std::string text;
    const char* error;    // the ERROR, or null
    const char* warning;  // the WARNING when no ERROR
  } cases[] = {
      {whole.substr(0, whole.find("5 0 0 0 0 2 2")),
       "ERROR - WBNM hydrograph Sub01 from line 12 is cut off by the end of the file at line 14",
       nullptr},
      {whole.substr(0, whole.find("Sub01        0")),
       "ERROR - WBNM peak summary from line 17 is cut off by the end of the file at line 23",
       nullptr},
      {whole.substr(0, whole.find("##### WBNM - START")), nullptr,
       "WARNING - No peak summary for simulation ::1-1.00-60-1PTP(DES16) of T_Meta.out: its "
       "peaks are missing from the summary."},
      // The plain layout closes its blocks too: a storm without its table.
      {std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
           "0 0 0 0 0 0 0 0 1\n#####END_HYDROGRAPHS_A\n#####START_STORM#2\n",
       nullptr,
       "WARNING - No peak summary for storm 1 of T_Meta.out: its peaks are missing from the "
       "summary."},
  };
  // A hydrograph block or peak summary that opened but never closed is an ERROR. A file that stops
  // before a peak summary opens loses only those peaks, with a WARNING.
  for (const auto& c : cases) {
    console.clear();
    store = HydrographStore{};
    open(c.text);
    // The ERROR cases must end in ProgramExit; the rest must finish and set input_warning.
    if (c.error != nullptr) {
      EXPECT_THROW(read(), ProgramExit);
      EXPECT_EQ(error(), c.error);
    } else {
      read();
      EXPECT_NE(console.find(c.warning), std::string::npos) << console;
      EXPECT_TRUE(store.input_warning);
    }
  }
}

}  // namespace
}  // namespace flowpack
