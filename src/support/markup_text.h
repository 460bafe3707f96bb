#pragma once
// Text for the pages flowpack writes (HTML that is also well-formed XML).

#include <string>
#include <string_view>

namespace flowpack {

// Text for an HTML text node or attribute: markup characters escaped, a
// name that is not UTF-8 read as Windows-1252, control characters replaced.
std::string markup_text(std::string_view text);

}  // namespace flowpack
