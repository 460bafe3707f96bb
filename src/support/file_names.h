#pragma once
// Taking file names apart. Both '/' and '\' separate folders; the extension
// starts at the last full stop of the last component.

#include <string>
#include <string_view>

namespace flowpack {

// ".ext" in small letters, or empty when the last component has no full stop.
std::string fileext(std::string_view name);
// The last component without its extension.
std::string filename(std::string_view name);
// The whole name without its extension.
std::string filenamepath(std::string_view name);
// Outer blanks removed and doubled separators collapsed (never a pair at the start).
std::string cleanpath(std::string_view name);

}  // namespace flowpack
