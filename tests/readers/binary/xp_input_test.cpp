/*
 * Tests read_xp_input end to end. The fixture's read writes builder bytes to a temporary file,
 * runs the reader, and returns the console text it captured. A run that ends adds an exit mark,
 * and a NothingOfKind adds a "[no ...]" line. The first test checks that nodes become series in
 * minutes with their peaks, and that a later file's names key into the earlier peak rows whatever
 * their case. The second checks the exact messages for files the reader cannot convert.
 */
#include "readers/binary/xp_input.h"

#include <gtest/gtest.h>

#include "../../console_fixture.h"
#include "driver/console_sink.h"
#include "xp_builder.h"

namespace flowpack {
namespace {

using flowpack_test::XpFileContent;

class XpInput : public flowpack_test::ConsoleTest {
 protected:
  // Reads the file; the console text from the reader's lines on, with
  // "[exit n]" when the run ended.
  std::string read(const std::string& bytes) {
    // Clearing the console, the series count and the file peaks first means the text and store
    // checks after each call see only this file.
    console.clear();
    store.series_count = 0;
    clear_file_peaks(store.peaks);
    std::string path = flowpack_test::write_xp(work.path(), "in.int", bytes);
    try {
      // A normal return adds no mark, as the first test's expected text shows; a run that ends
      // adds its status, e.g. "[exit 1]".
      const int status = flowpack_test::run_to_end([&] {
        ConsoleSink messages;
        read_xp_input(path, store, {}, messages);
      });
      console += flowpack_test::exit_mark(status);
    } catch (const NothingOfKind& nothing) {
      console += "[no " + nothing.contents + ": " + nothing.missing + "]";
    }
    return console;
  }

  flowpack_test::TempFolder work;
  HydrographStore store;
};

TEST_F(XpInput, NodesBecomeSeriesInMinutesWithTheirPeaks) {
  XpFileContent f;
  // The second name is padded with zero bytes inside its 16 characters, then blanks; the reader
  // must trim both.
  f.nodes = {"Inlet", std::string("Pad\0\0\0", 6), "outlet"};
  // The times are minutes from midnight of the first step's day: 3600 s on day 119 gives 60, and
  // day 120 at 0 s gives 1440.
  f.steps = {{2004119, 3600.0, {5.0, 1.0, 2.0}},
             {2004119, 7200.0, {4.0, 1.0, 9.0}},
             {2004120, 0.0, {4.0, 1.0, 7.0}}};
  EXPECT_EQ(read(flowpack_test::xp_file(f)),
            "...Reading XP Interface Hydrographs\n...Finished Extracting Data\n");
  ASSERT_EQ(store.series_count, 3);
  EXPECT_EQ(store.at(1).id, "Inlet");
  EXPECT_EQ(store.at(2).id, "Pad") << "zero bytes pad a name like blanks";
  for (std::int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(store.at(i).count, 3);
    EXPECT_EQ(store.at(i).first_time, 60.0f);
    EXPECT_EQ(store.at(i).last_time, 1440.0f);
  }
  EXPECT_EQ(store.at(3).values, (std::vector<float>{2.0f, 9.0f, 7.0f}));
  ASSERT_EQ(store.peaks.count(), 3);
  // Peaks are the largest flows: 5 of Inlet's 5, 4, 4 and 9 of outlet's 2, 9, 7.
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 1).peak, 5.0f);
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 3).peak, 9.0f);
  // Kept so the second file's keys can be compared with the first's.
  const std::vector<std::string> first_keys = store.peaks.keys;

  // A later file: "OUTLET" is keyed as "outlet" was, whatever the case, so
  // that the run puts their peaks in one row.
  f.nodes = {"INLET", "OUTLET"};
  f.steps = {{2004119, 0.0, {5.0, 1.0}}, {2004119, 60.0, {0.0, 9.5}}};
  read(flowpack_test::xp_file(f));
  ASSERT_EQ(store.peaks.count(), 2);
  // INLET takes the first file's key 0 and OUTLET its key 2, skipping Pad.
  EXPECT_EQ(store.peaks.keys[0], first_keys[0]);
  EXPECT_EQ(store.peaks.keys[1], first_keys[2]);
  EXPECT_EQ(lone_file_peak(store.peaks, 1, 2).peak, 9.5f);
}

TEST_F(XpInput, FilesItCannotConvertEndTheRun) {
  XpFileContent many_nodes;
  many_nodes.nodes.assign(10001, "N");
  many_nodes.steps = {{1993001, 0.0, std::vector<double>(10001, 1.0)}};
  XpFileContent many_steps;
  many_steps.nodes = {"N"};
  for (int t = 0; t < 10001; ++t) {
    many_steps.steps.push_back({1993001, 60.0 * t, {1.0}});
  }
  XpFileContent one_step;
  one_step.nodes = {"N"};
  one_step.steps = {{1993001, 0.0, {1.0}}};
  std::string cut = flowpack_test::xp_file(one_step);
  // Dropping one byte leaves the only step incomplete, so the file has no whole step.
  cut.resize(cut.size() - 1);
  const std::string pause = "\n\nPress Enter to Continue\n";
  const std::string finished = "...Reading XP Interface Hydrographs\n...Finished Extracting Data\n";
  const std::string reading_error = "\nERROR - Reading XP interface file.\n";
  const std::string close = "\nPress Enter to Close\n[exit 1]";
  // Each case pairs a file with the whole expected console. In a layout-1 stream the titles (80 +
  // 80) and start date (4 + 8) end at byte 172, so the 200-byte cut stops inside the next blank
  // record.
  const struct {
    const char* what;
    std::string bytes;
    std::string console;
  } cases[] = {
      {"10001 nodes", flowpack_test::xp_file(many_nodes),
       "...Reading XP Interface Hydrographs\nERROR 0131 - Exceeded number of allowable XP "
       "interface nodes - contact " +
           std::string(k_support_email) + pause + "...Finished Extracting Data\n" +
           "\nERROR - Exceeded maximum number of 10000 XP Interface time-series allowed.\n" +
           close},
      {"10001 steps", flowpack_test::xp_file(many_steps),
       "...Reading XP Interface Hydrographs\nERROR 0130 - Exceeded number of allowable XP "
       "interface timesteps - contact " +
           std::string(k_support_email) + pause + "...Finished Extracting Data\n" + reading_error +
           close},
      {"no whole step", cut, finished + reading_error + close},
      // A short binary file is an interface file cut short; text is none.
      {"not an interface file", "Time,Flow\n0,1.5\n",
       finished + "[no XP interface file header: text, not binary records, at its start]"},
      {"cut after its start date", cut.substr(0, 200), finished + reading_error + close},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.bytes), c.console) << c.what;
  }
}

}  // namespace
}  // namespace flowpack
