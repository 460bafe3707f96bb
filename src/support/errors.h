#pragma once
// The typed faults of include/flowpack/errors.h, and how the text the
// program prints for one becomes its message.

#include <string>
#include <string_view>

#include "flowpack/errors.h"

namespace flowpack {

// The message of a printed text: without the line breaks and blanks around
// it and without the "ERROR - " (or "WARNING - ") it starts with; lines after
// the first are joined with a blank.
std::string message_of(std::string_view printed);

}  // namespace flowpack
