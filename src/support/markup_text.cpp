/*
 * Escapes text for the pages' HTML. The whole text is first checked as UTF-8, and bytes 0x80 and
 * up pass through unchanged only when all of it passes. Otherwise each such byte is read as
 * Windows-1252 and written as a hexadecimal character reference. Markup characters become named
 * entities, and control characters other than tab become a U+FFFD reference.
 */
#include "support/markup_text.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace flowpack {

namespace {

// Unicode of the Windows-1252 bytes 0x80-0x9F (0 where the code page has
// no character); 0xA0-0xFF are the same as Unicode.
constexpr std::array<std::uint16_t, 32> k_cp1252{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of the UTF-8 sequence that starts at text[i], or 0 when none does.
std::size_t utf8_length(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  // Leads below 0xC2 give 0: these are continuation bytes, or 0xC0 and 0xC1, which could only
  // begin overlong forms.
  std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  // A sequence cut short by the end of the text does not count as UTF-8.
  if (n == 0 || i + n > text.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      return 0;
    }
  }
  // No overlong forms, surrogates or code points beyond U+10FFFF.
  if ((lead == 0xE0 && byte(i + 1) < 0xA0) || (lead == 0xED && byte(i + 1) >= 0xA0) ||
      (lead == 0xF0 && byte(i + 1) < 0x90) || (lead == 0xF4 && byte(i + 1) >= 0x90)) {
    return 0;
  }
  return n;
}

bool is_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
    } else if (std::size_t n = utf8_length(text, i); n > 0) {
      i += n;
    } else {
      return false;
    }
  }
  return true;
}

void append_reference(std::string& out, unsigned code) {
  std::array<char, 16> digits{};
  // to_chars writes lowercase hexadecimal, so 0xFFFD gives "&#xfffd;"; 16 bytes hold any unsigned
  // value in base 16.
  auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), code, 16);
  (void)error;
  out.append("&#x");
  out.append(digits.data(), end);
  out.push_back(';');
}

}  // namespace

std::string markup_text(std::string_view text) {
  // One invalid byte anywhere makes the whole text Windows-1252, so sequences elsewhere that are
  // valid UTF-8 are re-encoded byte by byte too.
  const bool utf8 = is_utf8(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    switch (text[i]) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      default:
        break;
    }
    // Line breaks and carriage returns are replaced as well; only tab is kept.
    if (byte < 0x20 && byte != '\t') {
      append_reference(out, 0xFFFD);  // XML allows no control characters
    } else if (byte < 0x80 || utf8) {
      out.push_back(text[i]);
    } else if (byte < 0xA0) {
      unsigned code = k_cp1252[byte - 0x80];
      append_reference(out, code == 0 ? 0xFFFD : code);
    } else {
      // From 0xA0 on, the byte is its own code point: 0xE9 gives "&#xe9;".
      append_reference(out, byte);
    }
  }
  return out;
}

}  // namespace flowpack
