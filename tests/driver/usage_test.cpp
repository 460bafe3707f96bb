// Started without arguments, flowpack shows its banner and usage and ends
// normally; it must not wait for an Enter that a closed input cannot give.

#include <gtest/gtest.h>

#include "../run_flowpack.h"

namespace {

TEST(Usage, NoArgumentsShowsTheUsageAndEndsWithStatusZero) {
  flowpack_test::TempFolder work;
  auto result = flowpack_test::run_flowpack(work.path(), {}, 20);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console.rfind("\nflowpack:  \nBuild 2018-05-AA\n\n"
                                 "Converts output files from hydrologic models to .ts1 or .csv "
                                 "format.\n",
                                 0),
            0u);
  std::string tail = "  will create a .ts1 for every event within the tot file named via event.txt\n"
                     "\n\nPress Enter to Continue\n";
  ASSERT_GE(result.console.size(), tail.size());
  EXPECT_EQ(result.console.substr(result.console.size() - tail.size()), tail);
}

}  // namespace
