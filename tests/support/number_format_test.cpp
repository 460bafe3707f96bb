#include "support/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace flowpack {
namespace {

TEST(NumberFormat, FixedFields) {
  struct Case {
    float value;
    int width;
    int decimals;
    const char* expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.0f, 12, 3, "       0.000"},
      {12.3456f, 12, 3, "      12.346"},
      {-1.5f, 12, 3, "      -1.500"},
      {-0.0004f, 12, 3, "      -0.000"},   // a negative value keeps its sign
      {0.0625f, 12, 3, "       0.062"},    // exactly half-way: ties to even
      {0.1875f, 12, 3, "       0.188"},
      {2.675f, 12, 2, "        2.67"},     // the float lies below 2.675
      {123456789.0f, 12, 3, "************"},
      {99999999.0f, 12, 3, "************"},
      {9999999.0f, 12, 3, " 9999999.000"},
      {-99999.0f, 16, 3, "      -99999.000"},
      {0.5f, 4, 3, ".500"},                // too narrow for the leading zero
      {-0.5f, 5, 3, "-.500"},
      {inf, 12, 3, "    Infinity"},
      {-inf, 12, 3, "   -Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), 12, 3, "         NaN"},
      {1455.0f, 12, 2, "     1455.00"},
      {0.25f, 12, 4, "      0.2500"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed_field(c.value, c.width, c.decimals), c.expected) << c.value;
  }
}

// Digits are written two at a time and the fit is decided from the rounded
// number alone: carries across a digit count, fields filled exactly, the
// sign's place, and numbers beyond 32 bits.
TEST(NumberFormat, FixedFieldBoundaries) {
  struct Case {
    float value;
    int width;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {9.9995f, 12, 3, "      10.000"},    // rounding carries into a new digit
      {-9.9995f, 12, 3, "     -10.000"},
      {999.99951f, 12, 3, "    1000.000"},
      {0.0005f, 12, 3, "       0.001"},    // zeros after the point kept
      {-0.0005f, 12, 3, "      -0.001"},
      {0.0001f, 12, 4, "      0.0001"},
      {0.05f, 12, 1, "         0.1"},
      {1234567.0f, 12, 4, "1234567.0000"},  // fills the field exactly
      {-1234567.0f, 12, 4, "************"}, // one too many with the sign
      {12345678.0f, 12, 3, "12345678.000"},
      {-12345678.0f, 12, 3, "************"},
      {0.995f, 5, 2, " 1.00"},
      {-0.995f, 5, 2, "-1.00"},
      {4294967.0f, 12, 3, " 4294967.000"},  // just below 2^32 thousandths
      {4294967.5f, 12, 3, " 4294967.500"},  // just above
      {1e10f, 16, 4, "10000000000.0000"},
      {123.0f, 3, 0, "123"},                // no point without decimals
      {1234.0f, 3, 0, "***"},
      {-12.0f, 3, 0, "-12"},
      {2.5f, 4, 0, "   2"},                 // ties to even without decimals
      {3.5f, 4, 0, "   4"},
      {0.25f, 3, 1, "0.2"},
      {0.5f, 3, 3, "***"},                  // too narrow even without its zero
      {7.0f, 1, 0, "7"},
      {1.5f, 12, 5, "     1.50000"},        // more decimals than the fast path takes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed_field(c.value, c.width, c.decimals), c.expected)
        << c.value << " F" << c.width << "." << c.decimals;
  }
}

TEST(NumberFormat, IntegerFields) {
  EXPECT_EQ(int_field(13, 10), "        13");
  EXPECT_EQ(int_field(-7, 4), "  -7");
  EXPECT_EQ(int_field(1001, 4), "1001");
  EXPECT_EQ(int_field(12345, 4), "****");
  EXPECT_EQ(int_field(57, 12), "          57");
}

}  // namespace
}  // namespace flowpack

namespace flowpack {
namespace {

// Fixed fields are formatted without to_chars for speed; they must agree
// with to_chars' correctly rounded text for every kind of float.
TEST(NumberFormat, AgreesWithCorrectlyRoundedFormatting) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int n = 0; n < 200000; ++n) {
    float v = 0;
    if (n % 2 == 0) {
      std::uint32_t b = bits(random);
      std::memcpy(&v, &b, sizeof v);
    } else {
      // Values at and near a half-way point of the third decimal.
      v = static_cast<float>(static_cast<int>(bits(random) % 2000000) - 1000000) / 2000.0f;
    }
    if (!std::isfinite(v)) {
      continue;
    }
    for (int d : {2, 3, 4}) {
      char buf[128];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
      std::string text(buf, end);
      std::string expected = text.size() <= 16 ? std::string(16 - text.size(), ' ') + text
                                               : std::string(16, '*');
      ASSERT_EQ(fixed_field(v, 16, d), expected) << v;
    }
  }
}

}  // namespace
}  // namespace flowpack
