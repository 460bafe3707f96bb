#include "analysis/aep_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flowpack {
namespace {

TEST(AepText, FourSignificantFiguresWithoutTrailingZeros) {
  const struct {
    double percent;
    const char* text;
  } cases[] = {
      {100.0 * (1.0 - std::exp(-0.5)), "39.35"},  // 0.5EY
      {100.0 * (1.0 - std::exp(-1.0)), "63.21"},  // 1EY
      {100.0 * (1.0 - std::exp(-6.0)), "99.75"},  // 6EY
      {0.5, "0.5"},
      {1.0, "1"},
      {0.05, "0.05"},
      {100.0 / 3.0, "33.33"},      // 1 in 3
      {100.0 / 2000.0, "0.05"},    // 1 in 2000
      {100.0 / 1.0e7, "0.00001"},  // never an exponent
      {99.996, "100"},             // rounding up to the next figure
      {100.0, "100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(aep_text(c.percent), c.text) << c.percent;
  }
}

}  // namespace
}  // namespace flowpack
