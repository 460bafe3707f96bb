#pragma once
// Taking file names apart. Both '/' and '\' separate folders; the extension
// starts at the last full stop of the last component.

#include <string>
#include <string_view>

namespace flowpack {

// ".ext" in small letters, or empty when the last component has no full stop.
std::string file_extension(std::string_view name);
// The last component without its extension.
std::string file_stem(std::string_view name);
// The whole name without its extension.
std::string path_without_extension(std::string_view name);
// Outer blanks removed and doubled separators collapsed (never a pair at the start).
std::string clean_path(std::string_view name);

}  // namespace flowpack
