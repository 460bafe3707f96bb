#pragma once
// Whether a text looks like the start of a number, the test every reader
// uses to tell a row of values from a heading or a name.

#include <string_view>

namespace flowpack {

// After its leading blanks the text starts with a digit, '-' or '.'; an
// empty or blank text does not.
bool starts_like_number(std::string_view text);

}  // namespace flowpack
