#include "support/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace flowpack {

namespace {

char* right_align(char* out, const char* text, int len, int width) {
  if (len > width) {
    std::memset(out, '*', static_cast<std::size_t>(width));
    return out + width;
  }
  std::memset(out, ' ', static_cast<std::size_t>(width - len));
  std::memcpy(out + (width - len), text, static_cast<std::size_t>(len));
  return out + width;
}

// The value rounded to `decimals` places (0 to 4), for |value| < 1e9. A
// 4-byte real times 10^d is exact in an 8-byte one (24 bits of mantissa times
// at most 5^4 needs 34 bits), so rounding that product to a whole number,
// ties to even, gives the correctly rounded digits, the same as to_chars, at a
// fraction of its cost; the writers spend most of their time here.
int fixed_digits(char* buf, float value, int decimals) {
  static constexpr double k_scale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
  double scaled = static_cast<double>(value) * k_scale[decimals];
  auto n = static_cast<std::uint64_t>(std::fabs(std::nearbyint(scaled)));
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count <= decimals) {
    digits[count++] = '0';
  }
  int len = 0;
  if (std::signbit(value)) {
    buf[len++] = '-';
  }
  for (int i = count - 1; i >= 0; --i) {
    buf[len++] = digits[i];
    if (i == decimals && decimals > 0) {
      buf[len++] = '.';
    }
  }
  return len;
}

}  // namespace

char* put_fixed(char* out, float value, int width, int decimals) {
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
    if (decimals >= 0 && decimals <= 4 && std::fabs(value) < 1e9f) {
      len = fixed_digits(buf, value, decimals);
    } else {
      auto [ptr, ec] =
          std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
      len = ec == std::errc{} ? static_cast<int>(ptr - buf) : width + 1;
    }
    // A field just too narrow for the leading zero of a magnitude below one
    // drops that zero (".500", "-.500"), as fixed-point fields always have.
    if (len == width + 1) {
      if (buf[0] == '0' && buf[1] == '.') {
        std::memmove(buf, buf + 1, static_cast<std::size_t>(--len));
      } else if (buf[0] == '-' && buf[1] == '0' && buf[2] == '.') {
        std::memmove(buf + 1, buf + 2, static_cast<std::size_t>(len - 2));
        --len;
      }
    }
  }
  return right_align(out, buf, len, width);
}

char* put_int(char* out, std::int64_t value, int width) {
  char buf[32];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return right_align(out, buf, static_cast<int>(ptr - buf), width);
}

std::string fixed_field(float value, int width, int decimals) {
  std::string s(static_cast<std::size_t>(width), ' ');
  put_fixed(s.data(), value, width, decimals);
  return s;
}

std::string int_field(std::int64_t value, int width) {
  std::string s(static_cast<std::size_t>(width), ' ');
  put_int(s.data(), value, width);
  return s;
}

}  // namespace flowpack
