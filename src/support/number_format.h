#pragma once
// Fixed-width number fields of the output files and console reports:
// right-aligned, blank-padded on the left, the field filled with asterisks
// when the number does not fit.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace flowpack {

// The common case of put_fixed is written here, inline, so that a caller
// with a constant width and decimal count (the cells of every output) gets
// it specialised; everything else is put_fixed_general's.
namespace number_format_detail {

// Infinities, not-a-number, huge values, more than four decimals, and fields
// too narrow for the text.
char* put_fixed_general(char* out, float value, int width, int decimals);
// The same for a value whose rounded digits n do not fit in 32 bits.
char* put_fixed_wide(char* out, std::uint64_t n, float value, int width, int decimals);

inline constexpr std::uint64_t k_pow10[] = {1, 10, 100, 1000, 10000};
inline constexpr std::uint64_t k_powers[] = {1ull,
                                             10ull,
                                             100ull,
                                             1000ull,
                                             10000ull,
                                             100000ull,
                                             1000000ull,
                                             10000000ull,
                                             100000000ull,
                                             1000000000ull,
                                             10000000000ull,
                                             100000000000ull,
                                             1000000000000ull,
                                             10000000000000ull,
                                             100000000000000ull,
                                             1000000000000000ull,
                                             10000000000000000ull,
                                             100000000000000000ull,
                                             1000000000000000000ull};

// "00" to "99": the digits of a number are written two at a time, halving
// the divisions.
inline constexpr char k_digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

template <typename Unsigned>
inline char* put_pair(char* p, Unsigned pair) {
  p -= 2;
  std::memcpy(p, k_digit_pairs + 2 * pair, 2);
  return p;
}

// The last `count` digits of n, zeros included, ending at p; returns where
// they start. The divisor of each case is a constant the compiler turns
// into a multiplication.
template <typename Unsigned>
inline char* put_decimals(char* p, Unsigned n, int count) {
  switch (count) {
    case 1:
      *--p = static_cast<char>('0' + n);
      return p;
    case 2:
      return put_pair(p, n);
    case 3:
      p = put_pair(p, n % 100);
      *--p = static_cast<char>('0' + n / 100);
      return p;
    case 4:
      p = put_pair(p, n % 100);
      return put_pair(p, n / 100);
    default:
      return p;
  }
}

// The whole number n, at least one digit, ending at p.
template <typename Unsigned>
inline char* put_whole(char* p, Unsigned n) {
  while (n >= 100) {
    p = put_pair(p, n % 100);
    n /= 100;
  }
  if (n >= 10) {
    return put_pair(p, n);
  }
  *--p = static_cast<char>('0' + n);
  return p;
}

// Writes the whole number n as a fixed-point text with `decimals` of its
// digits after the point, right-aligned in the field; nullptr when it does
// not fit.
template <typename Unsigned>
inline char* put_digits(char* out, Unsigned n, bool negative, int width, int decimals) {
  // Room left for digits once the sign and the point are placed: the text
  // fits when n has no more digits than that, and at least one more than
  // the decimals (the zero before the point).
  const int room = width - (negative ? 1 : 0) - (decimals > 0 ? 1 : 0);
  if (room <= decimals || (room < 19 && n >= k_powers[room])) {
    return nullptr;
  }
  // Blanks first over the whole field, then the text over its right end; a
  // fixed-size fill for the common width is a couple of stores.
  if (width == 12) {
    std::memset(out, ' ', 12);
  } else {
    std::memset(out, ' ', static_cast<std::size_t>(width));
  }
  char* p = out + width;
  Unsigned whole = n;
  switch (decimals) {
    case 1:
      p = put_decimals(p, n % 10, 1);
      whole = n / 10;
      break;
    case 2:
      p = put_decimals(p, n % 100, 2);
      whole = n / 100;
      break;
    case 3:
      p = put_decimals(p, n % 1000, 3);
      whole = n / 1000;
      break;
    case 4:
      p = put_decimals(p, n % 10000, 4);
      whole = n / 10000;
      break;
    default:
      break;
  }
  if (decimals > 0) {
    *--p = '.';
  }
  p = put_whole(p, whole);
  if (negative) {
    p[-1] = '-';
  }
  return out + width;
}

}  // namespace number_format_detail

// Fw.d: the exact value of the 4-byte real rounded to d decimals (ties to
// even); a negative value that rounds to zero keeps its sign; infinities and
// not-a-number are written Infinity, -Infinity and NaN. Writes exactly w
// characters to out and returns out + w.
inline char* put_fixed(char* out, float value, int width, int decimals) {
  using namespace number_format_detail;
  // A float has 24 significant bits and 10^4 < 2^14, so value * 10^d is exact
  // in a double, and rounding it to a whole number (ties to even, the default
  // rounding mode) gives the correctly rounded decimal digits: the same text
  // as to_chars, written straight into the field from its right end.
  if (decimals >= 0 && decimals <= 4 && std::fabs(value) < 1e11f) {
    // Adding and taking away 2^52 leaves a double below 2^52 rounded to a
    // whole number, ties to even, without a call into the maths library.
    double magnitude =
        std::fabs(static_cast<double>(value) * static_cast<double>(k_pow10[decimals]));
    auto n = static_cast<std::uint64_t>((magnitude + 0x1p52) - 0x1p52);
    if (n > 0xFFFFFFFFu) {
      return put_fixed_wide(out, n, value, width, decimals);
    }
    // Nearly every value: 32-bit digit arithmetic is markedly cheaper.
    if (char* end = put_digits(out, static_cast<std::uint32_t>(n), std::signbit(value), width,
                               decimals)) {
      return end;
    }
  }
  return put_fixed_general(out, value, width, decimals);
}

// Iw.
char* put_int(char* out, std::int64_t value, int width);

// A real or an integer as text of a fixed width, right-aligned (the
// column cutter of the same name-shape is fixed_field, in fixed_field.h).
std::string real_field(float value, int width, int decimals);
std::string int_field(std::int64_t value, int width);

// A real with `decimals` decimals and no padding, correctly rounded.
std::string fixed_text(double value, int decimals);

}  // namespace flowpack
