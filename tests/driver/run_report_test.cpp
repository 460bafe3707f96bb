#include "driver/run_report.h"

#include <gtest/gtest.h>

namespace flowpack {
namespace {

TEST(RunReport, AMessageIsRepeatedWithItsFileUnlessItNamesItAlready) {
  const struct {
    const char* file;
    const char* message;
    const char* line;
  } cases[] = {
      {"gauged.q", "WARNING - Number of timeseries not equal",
       "  WARNING - gauged.q: Number of timeseries not equal"},
      {"data/run.out", "ERROR - Reading input file at line 3",
       "  ERROR - data/run.out: Reading input file at line 3"},
      // Named by its bare name or as given: not named twice.
      {"data/b_Meta.out", "WARNING - b_Meta.out holds 6 simulations",
       "  WARNING - b_Meta.out holds 6 simulations"},
      {"Developed/Q100_Meta.out", "WARNING - Developed/Q100_Meta.out not converted",
       "  WARNING - Developed/Q100_Meta.out not converted"},
      // Messages of the run, an argument or a group have no file.
      {"", "WARNING - No file found matching: x*.out",
       "  WARNING - No file found matching: x*.out"},
      {"x.int", "ERROR 0130 - Exceeded number of allowable XP interface timesteps",
       "  ERROR 0130 - x.int: Exceeded number of allowable XP interface timesteps"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(summary_line(c.file, c.message), c.line) << c.message;
  }
}

}  // namespace
}  // namespace flowpack
