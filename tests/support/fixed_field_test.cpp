#include "support/fixed_field.h"

#include <gtest/gtest.h>

#include <string_view>

namespace flowpack {
namespace {

TEST(FixedField, BlanksAreIgnoredAndABlankFieldIsZero) {
  const struct {
    std::string_view field;
    float expected;
  } cases[] = {
      {"       4.500", 4.5f},
      {"            ", 0.0f},
      {"", 0.0f},            // beyond the end of a short line
      {" 1.5 -3", 1.5e-3f},  // inner blanks close up: a bare exponent sign
      {"1 2", 12.0f},
      {"     0.31700000E+02", 31.7f},
      {"  2.5D-1", 0.25f},
      {"     17", 17.0f},  // no decimal point: a whole number
      {"  -0.125  ", -0.125f},
  };
  for (const auto& c : cases) {
    float value = -1.0f;
    EXPECT_TRUE(fixed_real4(c.field, value)) << '"' << c.field << '"';
    EXPECT_EQ(value, c.expected) << '"' << c.field << '"';
  }
  for (std::string_view bad : {"  1.2.3", " abc", "1.5E", "\t1.0"}) {
    float value = 0.0f;
    EXPECT_FALSE(fixed_real4(bad, value)) << '"' << bad << '"';
  }
}

TEST(FixedField, WholeNumbersIgnoreBlanksToo) {
  const struct {
    std::string_view field;
    bool ok;
    std::int32_t expected;
  } cases[] = {
      {"   25", true, 25},
      {"     ", true, 0},
      {"", true, 0},  // beyond the end of a short line
      {" 1 2 ", true, 12},
      {"-   3", true, -3},
      {"+7", true, 7},
      {"2.5", false, 0},  // a count is never a real
      {"1E3", false, 0},
      {"1A", false, 0},
      {"-", false, 0},
      {"99999999999", false, 0},  // outside the 4-byte range
  };
  for (const auto& c : cases) {
    std::int32_t value = -1;
    EXPECT_EQ(fixed_int4(c.field, value), c.ok) << '"' << c.field << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.expected) << '"' << c.field << '"';
    }
  }
}

TEST(FixedField, FieldsOfAShortLineAreBlank) {
  std::string_view line = "   1.0   2.0";
  EXPECT_EQ(fixed_field(line, 6, 6), "   2.0");
  EXPECT_EQ(fixed_field(line, 9, 6), "2.0");
  EXPECT_EQ(fixed_field(line, 12, 6), "");
}

}  // namespace
}  // namespace flowpack
