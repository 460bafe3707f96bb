// Started without arguments or asked for help, flowpack shows its banner and
// usage and ends normally; switches without any input are a wrong command
// line. None of these may wait for an Enter that a closed input cannot give;
// only the start without arguments (a double click) holds the window open,
// and whoever asked for help or typed a wrong command line is not kept
// waiting even when the input stays open.

#include <gtest/gtest.h>

#include "../run_flowpack.h"

namespace {

const std::string k_usage_head =
    "\nflowpack " FLOWPACK_VERSION "\n\n"
    "Converts output files from hydrologic models to .ts1, .csv or .ts2 format.\n";
const std::string k_usage_end =
    "  will create a .ts1 for every event within the tot file named via event.txt\n\n";
const std::string k_pause = "\nPress Enter to Continue\n";

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Usage, NoArgumentsShowsTheUsageAndEndsWithStatusZero) {
  flowpack_test::TempFolder work;
  auto result = flowpack_test::run_flowpack(work.path(), {}, 20);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console.rfind(k_usage_head, 0), 0u);
  EXPECT_TRUE(ends_with(result.console, k_usage_end + k_pause));
}

TEST(Usage, HelpWordsShowWhatARunWithoutArgumentsShowsWithoutTheWait) {
  flowpack_test::TempFolder work;
  const auto plain = flowpack_test::run_flowpack(work.path(), {}, 20);
  ASSERT_TRUE(ends_with(plain.console, k_pause));
  const std::string shown = plain.console.substr(0, plain.console.size() - k_pause.size());
  for (const char* word : {"--help", "-h", "-help", "-?", "/?"}) {
    auto result =
        flowpack_test::run_flowpack(work.path(), {word}, 20, flowpack_test::Input::never_closes);
    ASSERT_FALSE(result.timed_out) << word;
    EXPECT_EQ(result.status, 0) << word;
    EXPECT_EQ(result.console, shown) << word;
  }
  auto version = flowpack_test::run_flowpack(work.path(), {"--version"}, 20,
                                             flowpack_test::Input::never_closes);
  ASSERT_FALSE(version.timed_out);
  EXPECT_EQ(version.status, 0);
}

TEST(Usage, SwitchesWithoutAnInputAreAWrongCommandLine) {
  flowpack_test::TempFolder work;
  auto result =
      flowpack_test::run_flowpack(work.path(), {"-csv"}, 20, flowpack_test::Input::never_closes);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.console.rfind("\nflowpack " FLOWPACK_VERSION "\n\n"
                                 "ERROR - No input file given, nothing to convert\n \n"
                                 "Converts output files from hydrologic models",
                                 0),
            0u);
  EXPECT_TRUE(ends_with(result.console, k_usage_end));
  // -mr without its file of event names: wrong, and said at once.
  auto mr = flowpack_test::run_flowpack(work.path(), {"-rafts", "-mr", "-csv", "x.tot"}, 20,
                                        flowpack_test::Input::never_closes);
  ASSERT_FALSE(mr.timed_out);
  EXPECT_EQ(mr.status, 1);
  EXPECT_TRUE(ends_with(mr.console, k_usage_end));
}

}  // namespace
