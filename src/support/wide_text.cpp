/*
 * Converts between UTF-8 and UTF-16 by way of whole code points. utf8_to_utf16 decodes one
 * character at a time with decode_utf8 and splits any code point above U+FFFF into a surrogate
 * pair. utf16_to_utf8 joins each valid pair and encodes every code point with append_utf8. A lone
 * surrogate is never joined, so it is written as three bytes. decode_utf8 accepts those bytes back
 * (lead 0xED), which keeps the round trip exact.
 */
#include "support/wide_text.h"

#include <cstdint>

namespace flowpack {

namespace {

constexpr char32_t k_replacement = 0xFFFD;

// The form is chosen by the size of the code point. For example, U+00E9 gives 0xC3 0xA9, and
// U+1F600 takes the four-byte branch.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The character that starts at text[i] and its length in bytes; an invalid
// or overlong sequence gives the replacement character for its first byte.
char32_t decode_utf8(std::string_view text, std::size_t i, std::size_t& length) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  std::uint8_t lead = byte(i);
  length = 1;
  if (lead < 0x80) {
    return lead;
  }
  std::size_t count = 0;
  char32_t c = 0;
  char32_t least = 0;
  // Leads 0xC0, 0xC1, 0xF5 and above, and stray continuation bytes 0x80-0xBF all reach the else
  // branch and give one replacement each.
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 1, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 2, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return k_replacement;
  }
  // The last continuation byte sits at i + count, so it must lie below size. A sequence cut short
  // at the end gives one replacement and moves on by one byte.
  if (i + count >= text.size()) {
    return k_replacement;
  }
  for (std::size_t k = 1; k <= count; ++k) {
    std::uint8_t next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      return k_replacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Rejects overlong forms: for example, E0 80 80 decodes to 0, which is below 0x800.
  if (c < least || c > 0x10FFFF) {
    return k_replacement;
  }
  // length stays 1 on every failure, so the caller resumes at the next byte and each bad byte
  // gives its own U+FFFD.
  length = count + 1;
  return c;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  // UTF-16 never needs more units than the UTF-8 has bytes: 1, 2 or 3 bytes give one unit, and 4
  // bytes give two.
  out.reserve(text.size());
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); i += length) {
    char32_t c = decode_utf8(text, i, length);
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // Example: U+1F600 less 0x10000 is 0xF600, which gives high 0xD800 + 0x3D = 0xD83D and low
      // 0xDC00 + 0x200 = 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Only a high surrogate followed by a low one is joined. For example, 0xD83D 0xDE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i skips the low half.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    append_utf8(out, c);
  }
  return out;
}

}  // namespace flowpack
