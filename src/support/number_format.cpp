/*
 * Holds the out-of-line part of the fixed-width writers. put_fixed_general formats whatever the
 * inline put_fixed declines through to_chars, and right_align pads the result on the left or fills
 * the field with asterisks. Every field writer stores exactly width characters and returns the
 * pointer just past them.
 */
#include "support/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace flowpack {

namespace {

char* right_align(char* out, const char* text, int len, int width) {
  // Text that is too long is never cut: width 3 and "1234" give "***".
  if (len > width) {
    std::memset(out, '*', static_cast<std::size_t>(width));
    return out + width;
  }
  std::memset(out, ' ', static_cast<std::size_t>(width - len));
  std::memcpy(out + (width - len), text, static_cast<std::size_t>(len));
  return out + width;
}

}  // namespace

namespace number_format_detail {

char* put_fixed_general(char* out, float value, int width, int decimals) {
  char buf[64];
  int len = 0;
  if (std::isnan(value)) {
    std::memcpy(buf, "NaN", 3);
    len = 3;
  } else if (std::isinf(value)) {
    const char* text = value < 0 ? "-Infinity" : "Infinity";
    len = static_cast<int>(std::strlen(text));
    std::memcpy(buf, text, static_cast<std::size_t>(len));
  } else if (std::fabs(value) >= 1e20f) {
    // Wider than any field the program writes: no need to format the digits.
    return right_align(out, "", width + 1, width);
  } else {
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // A conversion that fails is given length width + 1, so the field comes out as asterisks.
    len = ec == std::errc{} ? static_cast<int>(ptr - buf) : width + 1;
    // A field just too narrow for the leading zero of a magnitude below one
    // drops that zero (".500", "-.500"), as fixed-point fields always have.
    if (len == width + 1) {
      if (buf[0] == '0' && buf[1] == '.') {
        // Shifting left by one drops the zero; len is first the count of bytes moved, then the new
        // length.
        std::memmove(buf, buf + 1, static_cast<std::size_t>(--len));
      } else if (buf[0] == '-' && buf[1] == '0' && buf[2] == '.') {
        // The sign stays and the bytes after the '0' close up: "-0.500" (6) becomes "-.500" (5).
        std::memmove(buf + 1, buf + 2, static_cast<std::size_t>(len - 2));
        --len;
      }
    }
  }
  return right_align(out, buf, len, width);
}

char* put_fixed_wide(char* out, std::uint64_t n, float value, int width, int decimals) {
  // put_digits gives nullptr when the digits do not fit, and the general path then tries dropping
  // the leading zero or fills the field with asterisks.
  if (char* end = put_digits(out, n, std::signbit(value), width, decimals)) {
    return end;
  }
  return put_fixed_general(out, value, width, decimals);
}

}  // namespace number_format_detail

char* put_int(char* out, std::int64_t value, int width) {
  char buf[32];
  // 32 bytes hold the text of any 64-bit integer, so the error is not checked; a value wider than
  // the field comes out as asterisks.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return right_align(out, buf, static_cast<int>(ptr - buf), width);
}

std::string real_field(float value, int width, int decimals) {
  // The string is sized to the width first, since put_fixed writes exactly width characters in
  // place.
  std::string s(static_cast<std::size_t>(width), ' ');
  put_fixed(s.data(), value, width, decimals);
  return s;
}

std::string int_field(std::int64_t value, int width) {
  std::string s(static_cast<std::size_t>(width), ' ');
  put_int(s.data(), value, width);
  return s;
}

std::string fixed_text(double value, int decimals) {
  // The largest double has 309 whole digits, so 400 bytes leave room for a sign, the point and up
  // to 89 decimals.
  std::array<char, 400> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  (void)error;
  return std::string(buffer.data(), end);
}

}  // namespace flowpack
