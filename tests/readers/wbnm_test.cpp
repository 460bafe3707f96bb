#include "readers/wbnm.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../console_fixture.h"

namespace flowpack {
namespace {

constexpr const char* k_header = "  Time Rain Rainperv Qtop Qbot Qper Qimp Qinto_OS Qout_OS Stage\n";
constexpr const char* k_six = "h1\nh2\nh3\nh4\nh5\nh6\n";

class WbnmReader : public flowpack_test::ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    store.current_arg = 1;
    store.nfile = 1;
  }
  LineReader& open(const std::string& text) {
    lines.reset();
    file = text;
    lines.emplace(std::string_view(file));
    return *lines;
  }
  void read(std::int32_t storm = 1) {
    store.nseries = 0;
    ReaderRun run{&*lines, store, options, storm};
    read_wbnm(run);
  }
  std::string file;  // what the reader reads
  std::optional<LineReader> lines;
  HydrographStore store;
  RunOptions options;
};

TEST_F(WbnmReader, ReadsStormOneAndStopsAtTheNextStorm) {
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
  ASSERT_EQ(store.nseries, 2);
  EXPECT_EQ(store.at(1).id, "Outlet");
  EXPECT_EQ(store.at(1).value(1), 20.0f);
  EXPECT_EQ(store.at(1).local(1), 7.0f);
  EXPECT_EQ(store.at(1).te, 10.0f);
  EXPECT_EQ(store.at(2).id, "  Node 7");  // leading blanks are part of the name
  EXPECT_EQ(store.at(2).value(2), 6.0f);
  std::string_view line;
  ASSERT_TRUE(lines->next(line));
  EXPECT_EQ(line, "#####START_STORM#2");  // left for the next storm's run
  lines->step_back();
  read(2);
  ASSERT_EQ(store.nseries, 1);
  EXPECT_EQ(store.at(1).id, "Storm2");
}

TEST_F(WbnmReader, LastLineOfTheFileIsData) {
  open(std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
       "0 0 0 0 0 0 0 0 1\r\n5 0 0 0 0 0 0 0 2");
  read();
  ASSERT_EQ(store.nseries, 1);
  EXPECT_EQ(store.at(1).nval, 2);
  EXPECT_EQ(store.at(1).te, 5.0f);
}

TEST_F(WbnmReader, PeakRecordsKeepTheLargerAndTheEarlierOnATie) {
  std::string file_one = std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
                         "0 0 0 0 0 0 0 0 1\n#####START_PEAK_SUMMARY\n" + k_six +
                         "OUTLET       0 0 0 0 0 0 0 5.0\n"
                         "Inlet        0 0 0 0 0 0 0 2.0\n";
  open(file_one);
  read();
  store.nfile = 2;
  open(std::string("#####START_STORM#1\n#####START_HYDROGRAPHS_A\n") + k_header +
       "0 0 0 0 0 0 0 0 1\n#####START_PEAK_SUMMARY\n" + k_six +
       "  Outlet    0 0 0 0 0 0 0 5.0\n"   // same record (case and blanks ignored), equal peak
       "Inlet        0 0 0 0 0 0 0 2.5\n"
       "New          0 0 0 0 0 0 0 NaN\n");
  read();
  ASSERT_EQ(store.npeak(), 3);
  EXPECT_EQ(store.mq[0][0].q, 5.0f);
  EXPECT_EQ(store.mq[0][0].file, 1);
  EXPECT_EQ(store.mq[0][1].q, 2.5f);
  EXPECT_EQ(store.mq[0][1].file, 2);
  EXPECT_EQ(store.mid[2], "New");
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
    store = HydrographStore{};
    store.current_arg = 1;
    open(c.text);
    EXPECT_THROW(read(), ProgramExit);
    EXPECT_EQ(error(), c.message);
  }
}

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
  store = HydrographStore{};
  console.clear();
  open(long_block);
  EXPECT_THROW(read(), ProgramExit);
  EXPECT_EQ(error(), "ERROR - Exceeded maximum number of 10000 points in a WBNM time-series.");
}

}  // namespace
}  // namespace flowpack
