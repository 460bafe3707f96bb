#include "support/fixed_field.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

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

// Every field is rounded once, straight from its digits to the nearest
// float (a tie to the even one), whichever way it is read.
TEST(FixedField, ValuesAreRoundedOnceFromTheDigits) {
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    std::string_view field;
    float expected;
  } cases[] = {
      {"    0.0833", 0.0833f},
      {"   9.6600362E-03", 9.6600362E-03f},  // eight digits: more than a float holds
      {"  -1.2768772E+00", -1.2768772f},
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},  // halfway between two floats: the even one
      {"16777219", 16777220.0f},
      {" 1.6777217D+07", 16777216.0f},
      {"16777217.00001", 16777218.0f},  // just past halfway
      {"16777216.99999", 16777216.0f},
      {"1.0000000596046448", 1.00000012f},  // just past 1 + half a last place
      {"1.00000005960464477539", 1.0f},     // just short of it, in more digits
      {"123456789012", 123456789012.0f},
      {"4.294967296E9", 4294967296.0f},
      {"1E22", 1e22f},
      {"1E23", 1e23f},
      {"1.5+3", 1500.0f},  // a bare exponent sign
      {"1.5-3", 0.0015f},
      {"2.5Q2", 250.0f},
      {"  -.5  ", -0.5f},
      {"7.", 7.0f},
      {"3.4028235E38", FLT_MAX},
      {"3.4028236E38", infinity},  // past halfway to the next power of two
      {"-1E39", -infinity},
      {"1.17549435E-38", FLT_MIN},
      {"1.0E-39", 1.0E-39f},  // below the normal range
      {"1E-50", 0.0f},
  };
  for (const auto& c : cases) {
    float value = -1.0f;
    EXPECT_TRUE(fixed_real4(c.field, value)) << '"' << c.field << '"';
    EXPECT_EQ(value, c.expected) << '"' << c.field << '"';
  }
  // A zero keeps its sign.
  for (std::string_view zero : {"-0.0E+00", "-0", " -0.000"}) {
    float value = 1.0f;
    EXPECT_TRUE(fixed_real4(zero, value));
    EXPECT_TRUE(value == 0.0f && std::signbit(value)) << '"' << zero << '"';
  }
}

TEST(FixedField, FieldsOfALineAreReadUpToTheFirstThatIsNoNumber) {
  const struct {
    std::string_view line;
    std::size_t count;
    std::size_t read;
    std::vector<float> values;
  } cases[] = {
      {"    1.5000   -2.2500 3.000E+01", 3, 3, {1.5f, -2.25f, 30.0f}},
      // The rest of a short line is blank.
      {"    1.5000   -2.2500", 4, 4, {1.5f, -2.25f, 0.0f, 0.0f}},
      {"    1.5000    2.x500    3.0000", 3, 1, {1.5f}},
      {"     1 2 3    4.0E 1", 2, 2, {123.0f, 40.0f}},  // inner blanks close up
  };
  for (const auto& c : cases) {
    std::vector<float> values(c.count, -1.0f);
    EXPECT_EQ(fixed_real4_fields(c.line, 10, values.data(), c.count), c.read) << c.line;
    values.resize(c.read);
    EXPECT_EQ(values, c.values) << c.line;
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
