#pragma once
// The line under every error about an input's content (input_error in
// reader.h) that says where it is:
//
//      Q100_Meta.out, line 34: "     10.0    0.83  x.42"
//
// three blanks, the file's name as given (the argument's folder, if any, and
// the matched name), the line's number and its text in
// double quotes without trailing blanks, cut after 100 characters with "..."
// in place of the rest. Only the line read last has its text at hand; another
// line (one past the end of the file, say) is given by number alone, the file
// as a whole (line 0, or a binary file) by name alone, and without a name
// there is no place line.

#include <cstddef>
#include <string>
#include <string_view>

namespace flowpack {

inline constexpr std::size_t k_place_text_width = 100;

// The place line, ending in a line break; `text` null when not at hand.
std::string error_place(std::string_view file, long line_number, const std::string_view* text);

}  // namespace flowpack
