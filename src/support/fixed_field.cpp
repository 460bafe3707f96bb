#include "support/fixed_field.h"

#include <bit>
#include <cfloat>

#include "support/free_format.h"

namespace flowpack {

namespace {

constexpr float k_float_tens[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                  1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr double k_double_tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The rest of a plain decimal field after its digits: an exponent, where
// there is one (a letter E, D or Q, or a bare sign, then digits), and
// blanks to the end. False for anything else.
inline bool exponent_and_blanks(const char* p, const char* end, int& exponent) {
  if (p != end && *p != ' ') {
    const char c = *p;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
      ++p;
    } else if (c != '+' && c != '-') {
      return false;
    }
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
      exponent_negative = *p == '-';
      ++p;
    }
    const char* first = p;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p) {
      if (exponent < 1000) {
        exponent = exponent * 10 + (*p - '0');
      }
    }
    if (p == first) {
      return false;
    }
    exponent = exponent_negative ? -exponent : exponent;
  }
  for (; p != end; ++p) {
    if (*p != ' ') {
      return false;
    }
  }
  return true;
}

// mantissa × 10^power as a float, rounded once; false where that cannot be
// had exactly from the whole numbers.
inline bool exact_real4(std::uint64_t mantissa, int power, bool negative, float& value) {
  if (power < -22 || power > 22) {
    return false;
  }
  if (mantissa < (std::uint64_t{1} << 24) && power >= -10 && power <= 10) {
    const auto m = static_cast<float>(mantissa);
    const float v = power < 0 ? m / k_float_tens[-power] : m * k_float_tens[power];
    value = negative ? -v : v;
    return true;
  }
  const auto m = static_cast<double>(mantissa);
  const double v = power < 0 ? m / k_double_tens[-power] : m * k_double_tens[power];
  if (!(v >= static_cast<double>(FLT_MIN) && v <= static_cast<double>(FLT_MAX))) {
    return false;
  }
  // The 29 bits a float does not keep, exactly half of its last place.
  constexpr std::uint64_t k_dropped = (std::uint64_t{1} << 29) - 1;
  constexpr std::uint64_t k_half = std::uint64_t{1} << 28;
  if ((std::bit_cast<std::uint64_t>(v) & k_dropped) == k_half) {
    return false;
  }
  const auto f = static_cast<float>(v);
  value = negative ? -f : f;
  return true;
}

// The field most columns hold, read in one pass: blanks, an optional sign,
// digits with at most one decimal point, an optional exponent (E, D or Q
// with an optional sign, or a bare sign) and blanks, nothing blank inside.
// Its value is had exactly from whole numbers: the digits as an integer and
// a power of ten that a float (or a double) holds exactly, so that one
// multiplication or division rounds once. In double, a second rounding to
// float is the same as one straight from the digits unless the double lands
// exactly halfway between two floats. False for every other field, and for
// values this cannot give exactly (too many digits, a large exponent, a
// double halfway, a value near the ends of the float range): the general
// reader decides those.
// Every field of every fixed-width table (KOLVA, RAFTS) passes through it:
// the helpers above are small enough to be inlined into its one scan.
bool plain_decimal_real4(const char* p, const char* end, float& value) {
  while (p != end && *p == ' ') {
    ++p;
  }
  if (p == end) {
    value = 0.0f;
    return true;
  }
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') {
    ++p;
  }
  // Up to here the digits keep the integer within 2^53.
  constexpr std::uint64_t k_most_before_digit = (std::uint64_t{1} << 53) / 10 - 1;
  std::uint64_t mantissa = 0;
  int decimals = 0;
  bool point = false;
  bool digits = false;
  for (; p != end; ++p) {
    const auto d = static_cast<unsigned>(*p - '0');
    if (d < 10) {
      if (mantissa > k_most_before_digit) {
        return false;
      }
      mantissa = mantissa * 10 + d;
      decimals += point ? 1 : 0;
      digits = true;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) {
    return false;
  }
  int exponent = 0;
  if (!exponent_and_blanks(p, end, exponent)) {
    return false;
  }
  return exact_real4(mantissa, exponent - decimals, negative, value);
}

// The field's characters without its blanks; a field that closes up to more
// than the buffer holds is no number either reader accepts.
template <typename T, typename Parse>
bool read_closed_up(std::string_view field, T& value, Parse parse) {
  std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    value = T{0};
    return true;
  }
  std::size_t last = field.find_last_not_of(' ');
  field = field.substr(first, last - first + 1);
  if (field.find(' ') == std::string_view::npos) {
    return parse(field, value);
  }
  // Inner blanks are rare: squeeze them out into a small buffer.
  char packed[64];
  std::size_t n = 0;
  for (char c : field) {
    if (c != ' ') {
      if (n == sizeof packed) {
        return false;
      }
      packed[n++] = c;
    }
  }
  return parse(std::string_view(packed, n), value);
}

}  // namespace

bool fixed_real4(std::string_view field, float& value) {
  if (plain_decimal_real4(field.data(), field.data() + field.size(), value)) {
    return true;
  }
  return read_closed_up(field, value, parse_real4);
}

std::size_t fixed_real4_fields(std::string_view line, std::size_t width, float* values,
                               std::size_t count) {
  for (std::size_t f = 0; f < count; ++f) {
    const std::string_view field = fixed_field(line, f * width, width);
    if (!plain_decimal_real4(field.data(), field.data() + field.size(), values[f]) &&
        !read_closed_up(field, values[f], parse_real4)) {
      return f;
    }
  }
  return count;
}

bool fixed_int4(std::string_view field, std::int32_t& value) {
  return read_closed_up(field, value, parse_int4);
}

}  // namespace flowpack
