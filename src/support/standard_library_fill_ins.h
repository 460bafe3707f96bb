#pragma once

// std::bit_cast and the floating-point std::to_chars and std::from_chars for
// a C++ standard library that lacks them (the libc++ the WebAssembly build
// compiles with). That build includes this file into every source; where the
// library has them (the feature-test macros say so) nothing here enters
// namespace std, and the native builds never include it at all.
//
// The fill-ins go through the C library's printf and strto* functions, which
// round correctly on every system flowpack is built for (glibc, musl), so a
// number is written and read exactly as the standard functions do it; the
// unit test holds them to the native functions on many values.

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

namespace flowpack::fill_in {

template <typename To, typename From>
To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast between types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// printf's text of a value into [first, last), as to_chars gives it.
template <typename... Arguments>
std::to_chars_result print_into(char* first, char* last, const char* format,
                                Arguments... arguments) {
  const auto room = static_cast<std::size_t>(last - first);
  const int length = std::snprintf(first, room, format, arguments...);
  if (length < 0 || static_cast<std::size_t>(length) > room) {
    return {last, std::errc::value_too_large};
  }
  if (static_cast<std::size_t>(length) == room) {
    // It fits only without the C string's terminator, which snprintf wrote
    // in place of the last character.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, arguments...);
    std::memcpy(first, text.data(), room);
  }
  return {first + length, std::errc{}};
}

inline bool has_format(std::chars_format format, std::chars_format part) {
  return (static_cast<int>(format) & static_cast<int>(part)) != 0;
}

// A float is widened to double exactly, so its digits are the same.
inline std::to_chars_result to_chars_precision(char* first, char* last, double value,
                                               std::chars_format format, int precision) {
  const char* printf_format = format == std::chars_format::fixed        ? "%.*f"
                              : format == std::chars_format::scientific ? "%.*e"
                                                                        : "%.*g";
  return print_into(first, last, printf_format, precision, value);
}

template <typename Real>
Real read_real(const char* text) {
  if constexpr (std::is_same_v<Real, float>) {
    return std::strtof(text, nullptr);
  } else if constexpr (std::is_same_v<Real, double>) {
    return std::strtod(text, nullptr);
  } else {
    return std::strtold(text, nullptr);
  }
}

// The shortest digits that read back as the value: the digits (no point,
// no sign) and the decimal exponent of the first.
struct ShortestDigits {
  std::array<char, 48> digits{};
  int count = 0;
  int exponent = 0;
};

// The value's digits correctly rounded to a count of them.
inline ShortestDigits rounded_digits(double magnitude, int count) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.*e", count - 1, magnitude);
  ShortestDigits rounded;
  const char* exponent = std::strchr(text.data(), 'e');
  for (const char* c = text.data(); c != exponent; ++c) {
    if (*c != '.') {
      rounded.digits[static_cast<std::size_t>(rounded.count++)] = *c;
    }
  }
  rounded.exponent = std::atoi(exponent + 1);
  return rounded;
}

// The digits one unit in their last place greater (9.99 becomes 10.0).
inline ShortestDigits next_digits(ShortestDigits digits) {
  int i = digits.count - 1;
  for (; i >= 0 && digits.digits[static_cast<std::size_t>(i)] == '9'; --i) {
    digits.digits[static_cast<std::size_t>(i)] = '0';
  }
  if (i >= 0) {
    ++digits.digits[static_cast<std::size_t>(i)];
  } else {
    digits.digits[0] = '1';
    ++digits.exponent;
  }
  return digits;
}

template <typename Real>
bool reads_back(const ShortestDigits& digits, Real magnitude) {
  std::array<char, 80> text{};
  std::memcpy(text.data(), digits.digits.data(), static_cast<std::size_t>(digits.count));
  std::snprintf(text.data() + digits.count, text.size() - static_cast<std::size_t>(digits.count),
                "e%d", digits.exponent - digits.count + 1);
  return read_real<Real>(text.data()) == magnitude;
}

// The fewest digits that read back as the value, the nearest such where
// several do. At a power of two the values below lie closer than those
// above, so the digits rounded to nearest may miss where those one unit
// greater still read back.
template <typename Real>
ShortestDigits shortest_digits(Real magnitude) {
  constexpr int k_most = std::numeric_limits<Real>::max_digits10;
  ShortestDigits shortest;
  for (int count = 1; count <= k_most; ++count) {
    shortest = rounded_digits(static_cast<double>(magnitude), count);
    if (count == k_most || reads_back(shortest, magnitude)) {
      break;
    }
    const ShortestDigits greater = next_digits(shortest);
    if (reads_back(greater, magnitude)) {
      shortest = greater;
      break;
    }
  }
  while (shortest.count > 1 &&
         shortest.digits[static_cast<std::size_t>(shortest.count - 1)] == '0') {
    --shortest.count;
  }
  return shortest;
}

inline std::string fixed_text(const ShortestDigits& shortest) {
  const std::string digits(shortest.digits.data(), static_cast<std::size_t>(shortest.count));
  if (shortest.exponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-shortest.exponent - 1), '0') + digits;
  }
  const auto whole = static_cast<std::size_t>(shortest.exponent) + 1;
  if (digits.size() <= whole) {
    return digits + std::string(whole - digits.size(), '0');
  }
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

inline std::string scientific_text(const ShortestDigits& shortest) {
  std::string text(1, shortest.digits[0]);
  if (shortest.count > 1) {
    text += '.';
    text.append(shortest.digits.data() + 1, static_cast<std::size_t>(shortest.count - 1));
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", shortest.exponent < 0 ? '-' : '+',
                std::abs(shortest.exponent));
  return text + exponent;
}

// The shortest text that reads back as the value: in fixed or scientific
// notation as asked, or without a format whichever is shorter (fixed where
// they tie).
template <typename Real>
std::to_chars_result to_chars_shortest(char* first, char* last, Real value,
                                       std::chars_format format = std::chars_format{}) {
  if (!std::isfinite(value) || value == 0) {
    const bool fixed = format != std::chars_format::scientific;
    return print_into(first, last, fixed ? "%g" : "%.0e", static_cast<double>(value));
  }
  const ShortestDigits shortest = shortest_digits(std::fabs(value));
  // A whole number in fixed notation is written with its exact digits, as
  // printf's "%.0f" writes it, rather than the shortest digits padded with
  // zeros (the two have the same length).
  std::string fixed = fixed_text(shortest);
  if (shortest.exponent >= shortest.count - 1 && format != std::chars_format::scientific) {
    std::array<char, 400> exact{};
    const int length =
        std::snprintf(exact.data(), exact.size(), "%.0f", static_cast<double>(std::fabs(value)));
    fixed.assign(exact.data(), static_cast<std::size_t>(length));
  }
  std::string scientific = scientific_text(shortest);
  const bool use_fixed =
      format == std::chars_format::fixed ||
      (format != std::chars_format::scientific && fixed.size() <= scientific.size());
  std::string& text = use_fixed ? fixed : scientific;
  if (std::signbit(value)) {
    text.insert(text.begin(), '-');
  }
  if (text.size() > static_cast<std::size_t>(last - first)) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

inline bool same_letters(const char* first, const char* last, const char* word) {
  const std::size_t length = std::strlen(word);
  if (static_cast<std::size_t>(last - first) < length) {
    return false;
  }
  for (std::size_t i = 0; i < length; ++i) {
    if ((first[i] | 0x20) != word[i]) {
      return false;
    }
  }
  return true;
}

// The end of "inf", "infinity", "nan" or "nan(chars)" at first; nullptr if none.
inline const char* special_end(const char* first, const char* last) {
  if (same_letters(first, last, "infinity")) {
    return first + 8;
  }
  if (same_letters(first, last, "inf")) {
    return first + 3;
  }
  if (!same_letters(first, last, "nan")) {
    return nullptr;
  }
  const char* end = first + 3;
  if (end != last && *end == '(') {
    const char* c = end + 1;
    while (c != last && (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_')) {
      ++c;
    }
    if (c != last && *c == ')') {
      return c + 1;
    }
  }
  return end;
}

inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The end of the number at first in the form from_chars takes (no leading
// blank or '+', no hexadecimal), and whether a mantissa digit is not zero;
// nullptr if there is no number.
inline const char* number_end(const char* first, const char* last, std::chars_format format,
                              bool& nonzero) {
  const char* c = first;
  int digits = 0;
  for (; c != last && is_digit(*c); ++c, ++digits) {
    nonzero = nonzero || *c != '0';
  }
  if (c != last && *c == '.') {
    for (++c; c != last && is_digit(*c); ++c, ++digits) {
      nonzero = nonzero || *c != '0';
    }
  }
  if (digits == 0) {
    return nullptr;
  }
  const bool exponent_allowed = has_format(format, std::chars_format::scientific);
  const bool exponent_required = exponent_allowed && !has_format(format, std::chars_format::fixed);
  const char* mantissa_end = c;
  if (exponent_allowed && c != last && (*c == 'e' || *c == 'E')) {
    const char* e = c + 1;
    if (e != last && (*e == '+' || *e == '-')) {
      ++e;
    }
    if (e != last && is_digit(*e)) {
      while (e != last && is_digit(*e)) {
        ++e;
      }
      return e;
    }
  }
  return exponent_required ? nullptr : mantissa_end;
}

template <typename Real>
std::from_chars_result from_chars(const char* first, const char* last, Real& value,
                                  std::chars_format format = std::chars_format::general) {
  const char* start = first != last && *first == '-' ? first + 1 : first;
  bool nonzero = false;
  const char* special = special_end(start, last);
  const char* end = special ? special : number_end(start, last, format, nonzero);
  if (!end) {
    return {first, std::errc::invalid_argument};
  }
  std::array<char, 128> short_text{};
  std::string long_text;
  const auto length = static_cast<std::size_t>(end - first);
  const char* text = short_text.data();
  if (length < short_text.size()) {
    std::memcpy(short_text.data(), first, length);
  } else {
    long_text.assign(first, length);
    text = long_text.c_str();
  }
  const Real read = read_real<Real>(text);
  if (!special && (std::isinf(read) || (read == 0 && nonzero))) {
    return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc{}};
}

}  // namespace flowpack::fill_in

#if !defined(__cpp_lib_bit_cast)
namespace std {
using flowpack::fill_in::bit_cast;
}
#endif

#if !defined(__cpp_lib_to_chars)
namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
  return flowpack::fill_in::to_chars_shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return flowpack::fill_in::to_chars_shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return flowpack::fill_in::to_chars_shortest(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return flowpack::fill_in::to_chars_shortest(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format,
                                int precision) {
  return flowpack::fill_in::to_chars_precision(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  return flowpack::fill_in::to_chars_precision(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
  return flowpack::fill_in::from_chars(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  return flowpack::fill_in::from_chars(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, long double& value,
                                    chars_format format = chars_format::general) {
  return flowpack::fill_in::from_chars(first, last, value, format);
}

}  // namespace std
#endif
