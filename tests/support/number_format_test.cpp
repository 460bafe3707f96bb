#include "support/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

namespace flowpack {
namespace {

// What the field must hold: the exact binary value rounded by to_chars.
std::string reference(float value, int decimals) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string text(buf, result.ptr);
  return std::string(24 - text.size(), ' ') + text;
}

TEST(NumberFormat, FixedFieldsAreCorrectlyRoundedAcrossTheRange) {
  // Exact ties round to even; values just beside a tie round away from it.
  const float ties[] = {0.0625f,    0.125f,      2.5f,     3.5f,     1.0005f, 0.0005f,
                        -0.0625f,   -0.0001f,    -0.0f,    0.0f,     1e-45f,  999999999.0f * 0.9f,
                        8388607.5f, 4194303.75f, 0.00005f, 123.4565f};
  for (float v : ties) {
    for (int d = 0; d <= 4; ++d) {
      EXPECT_EQ(fixed_field(v, 24, d), reference(v, d)) << v << " d=" << d;
    }
  }
  // A stride through every positive and negative 4-byte real below 1e9.
  const std::uint32_t top = std::bit_cast<std::uint32_t>(1e9f);
  for (std::uint32_t bits = 0; bits < top; bits += 7919) {
    float v = std::bit_cast<float>(bits);
    for (float x : {v, -v}) {
      for (int d : {2, 3, 4}) {
        ASSERT_EQ(fixed_field(x, 24, d), reference(x, d)) << x << " d=" << d;
      }
    }
  }
}

TEST(NumberFormat, FieldsTooNarrowDropTheLeadingZeroOrFillWithAsterisks) {
  EXPECT_EQ(fixed_field(0.5f, 4, 3), ".500");
  EXPECT_EQ(fixed_field(-0.5f, 5, 3), "-.500");
  EXPECT_EQ(fixed_field(123456789.0f, 12, 3), "************");
  EXPECT_EQ(fixed_field(-0.0004f, 12, 3), "      -0.000");
  EXPECT_EQ(fixed_field(5.0f, 12, 2), "        5.00");
}

}  // namespace
}  // namespace flowpack
