#pragma once
// UTF-8 and UTF-16, for the names and the command line that Windows hands
// over as wide characters. Every name the file system can hold survives the
// round trip: a lone surrogate (Windows names may hold one) is carried as the
// three bytes its code would take, as if it were a character of its own.

#include <string>
#include <string_view>

namespace flowpack {

// Bytes that form no UTF-8 character become U+FFFD each.
std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace flowpack
