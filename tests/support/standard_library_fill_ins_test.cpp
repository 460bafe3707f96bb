// The fill-ins the WebAssembly build uses in place of the standard library's
// own, held here to the native functions: the numbers written and read must
// not change between the two builds.
#include "support/standard_library_fill_ins.h"

#include "support/platform.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace flowpack {
namespace {

// Without a format (chars_format{}), or in the one given.
template <typename Real>
std::string native_shortest(Real value, std::chars_format format = std::chars_format{}) {
  std::array<char, 400> text{};
  // An empty chars_format picks the overload without a format, which writes the shortest text that
  // reads back as the same value. Any error becomes "error" on both sides, so the two still
  // compare.
  auto [end, error] = format == std::chars_format{}
                          ? std::to_chars(text.data(), text.data() + text.size(), value)
                          : std::to_chars(text.data(), text.data() + text.size(), value, format);
  return error == std::errc{} ? std::string(text.data(), end) : "error";
}

template <typename Real>
std::string fill_in_shortest(Real value, std::chars_format format = std::chars_format{}) {
  std::array<char, 400> text{};
  // The fill-in always takes the format, so it has to treat an empty one as "no format", as the
  // native overload without one does.
  auto [end, error] =
      fill_in::to_chars_shortest(text.data(), text.data() + text.size(), value, format);
  return error == std::errc{} ? std::string(text.data(), end) : "error";
}

std::string native_fixed(double value, int decimals) {
  std::array<char, 400> text{};
  auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                    std::chars_format::fixed, decimals);
  return error == std::errc{} ? std::string(text.data(), end) : "error";
}

std::string fill_in_fixed(double value, int decimals) {
  std::array<char, 400> text{};
  auto [end, error] = fill_in::to_chars_precision(text.data(), text.data() + text.size(), value,
                                                  std::chars_format::fixed, decimals);
  return error == std::errc{} ? std::string(text.data(), end) : "error";
}

// Values as the readers meet them (a few decimals, every magnitude) and any
// bit pattern at all.
template <typename Real, typename Bits>
std::vector<Real> sample_values(int count) {
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(20261213);
  std::vector<Real> values = {Real(0),
                              -Real(0),
                              Real(1),
                              Real(0.1),
                              Real(2.675),
                              Real(1e22),
                              Real(123456789012345678.0),
                              std::numeric_limits<Real>::max(),
                              std::numeric_limits<Real>::min(),
                              std::numeric_limits<Real>::denorm_min(),
                              std::numeric_limits<Real>::infinity(),
                              -std::numeric_limits<Real>::infinity()};
  // Thousandths give up to four digits before the point, as readers meet them; the power then
  // scales a seven-digit integer from 1e-12 up to 1e12.
  std::uniform_int_distribution<int> thousandths(-9999999, 9999999);
  std::uniform_int_distribution<int> power(-12, 12);
  for (int i = 0; i < count; ++i) {
    values.push_back(static_cast<Real>(thousandths(random) / 1000.0));
    values.push_back(static_cast<Real>(thousandths(random) * std::pow(10.0, power(random))));
    // For float, the 64-bit random number is cut to its low 32 bits before being reinterpreted.
    // Non-finite patterns are dropped; the list already holds both infinities.
    Real any = fill_in::bit_cast<Real>(static_cast<Bits>(random()));
    if (std::isfinite(any)) {
      values.push_back(any);
    }
  }
  // Powers of two from 1/1024 up to below 1e30 are exact binary values, many with long decimal
  // expansions.
  for (Real power_of_two = Real(1) / 1024; power_of_two < Real(1e30); power_of_two *= 2) {
    values.push_back(power_of_two);
  }
  return values;
}

TEST(StandardLibraryFillIns, ShortestTextAsTheNativeOne) {
  for (auto format :
       {std::chars_format{}, std::chars_format::fixed, std::chars_format::scientific}) {
    for (double value : sample_values<double, std::uint64_t>(4000)) {
      ASSERT_EQ(fill_in_shortest(value, format), native_shortest(value, format)) << value;
    }
    for (float value : sample_values<float, std::uint32_t>(4000)) {
      ASSERT_EQ(fill_in_shortest(value, format), native_shortest(value, format)) << value;
    }
  }
}

TEST(StandardLibraryFillIns, FixedTextAsTheNativeOne) {
  for (int decimals : {0, 1, 2, 3, 4, 6, 9}) {
    for (float value : sample_values<float, std::uint32_t>(2500)) {
      ASSERT_EQ(fill_in_fixed(value, decimals), native_fixed(value, decimals))
          << value << " " << decimals;
    }
    for (double value : sample_values<double, std::uint64_t>(800)) {
      ASSERT_EQ(fill_in_fixed(value, decimals), native_fixed(value, decimals))
          << value << " " << decimals;
    }
  }
  // Four bytes hold "12.5" exactly; "125.5" needs five, so the second call must report
  // value_too_large.
  std::array<char, 4> small{};
  auto [end, error] = fill_in::to_chars_precision(small.data(), small.data() + 4, 12.5,
                                                  std::chars_format::fixed, 1);
  EXPECT_EQ(std::string(small.data(), end), "12.5");  // exactly the room there is
  EXPECT_EQ(fill_in::to_chars_precision(small.data(), small.data() + 4, 125.5,
                                        std::chars_format::fixed, 1)
                .ec,
            std::errc::value_too_large);
}

template <typename Real>
void expect_read_as_native(const std::string& text) {
  // Both start at the same value, 7, so a read that fails and leaves its target alone still
  // compares equal.
  Real native = Real(7);
  Real filled = Real(7);
  const char* first = text.data();
  const char* last = first + text.size();
  auto native_result = std::from_chars(first, last, native, std::chars_format::general);
  auto filled_result = fill_in::from_chars(first, last, filled, std::chars_format::general);
  // Each read must stop at the same character, measured from the start of the text, and report the
  // same error.
  ASSERT_EQ(filled_result.ptr - first, native_result.ptr - first) << text;
  ASSERT_EQ(filled_result.ec, native_result.ec) << text;
  // NaN never equals itself, so only its kind is checked; the sign check keeps -0 apart from 0.
  if (std::isnan(native)) {
    ASSERT_TRUE(std::isnan(filled)) << text;
  } else {
    ASSERT_EQ(filled, native) << text;
    ASSERT_EQ(std::signbit(filled), std::signbit(native)) << text;
  }
}

TEST(StandardLibraryFillIns, ReadsAsTheNativeOne) {
  if (k_windows) {
    // The fill-ins read through the C library's strtod, which the WebAssembly
    // build's C library rounds correctly; Windows' C runtime does not (it
    // misreads "2E-3" and overflow), and the Windows build never uses them.
    GTEST_SKIP() << "the fill-ins serve the WebAssembly build's C library only";
  }
  // The texts cover an exponent with no digits, trailing characters, a leading sign or space,
  // hexadecimal, overflow and underflow, subnormals, float's largest value and just past it, and
  // separators other than a point.
  const std::vector<std::string> texts = {
      "0",
      "-0",
      "1.5",
      ".5",
      "5.",
      "-.5e3",
      "1e",
      "1e+",
      "1e+5x",
      "2E-3",
      "+1",
      " 1",
      "",
      "-",
      ".",
      "e5",
      "inf",
      "-Infinity",
      "infin",
      "nan",
      "NaN(123)",
      "nan(",
      "1.2.3",
      "0x1p3",
      "1e400",
      "-1e400",
      "1e-400",
      "4.9e-324",
      "2e-45",
      "1.17549435e-38",
      "0.00000000000000000000000000000000000000000000000000000000000000000000000000001",
      "123456789012345678901234567890",
      "3.4028235e38",
      "3.4028236e38",
      "1,5",
      "12 3"};
  for (const std::string& text : texts) {
    expect_read_as_native<float>(text);
    expect_read_as_native<double>(text);
    // Each text is read as every real type, since the limits where a read overflows or underflows
    // differ between them.
    expect_read_as_native<long double>(text);
  }
  for (double value : sample_values<double, std::uint64_t>(4000)) {
    // Shortest texts must read back as written; fixed texts with three decimals, read as float,
    // also test rounding to the narrower type.
    expect_read_as_native<double>(native_shortest(value));
    expect_read_as_native<float>(native_fixed(value, 3));
  }
}

}  // namespace
}  // namespace flowpack
