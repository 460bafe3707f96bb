#pragma once
// Finding the files an input argument names. Only '*' and '?' are wildcards,
// and only in the last component; the folder part is taken as written. Only
// regular files match. Matches come in byte order of their names so that
// runs are repeatable. On POSIX only '/' separates folders, matching is
// case-sensitive, and a name starting with '.' matches only a pattern starting
// with '.'. On Windows '\' separates folders too and ASCII letters match in
// either case.

#include <string>
#include <string_view>
#include <vector>

namespace flowpack {

struct FoundFile {
  std::string name;  // the bare file name, without any folder
  std::string path;  // the name with the pattern's folder, to open it by
};

// True when the name matches the pattern ('*' any run, '?' one character).
bool wildcard_match(std::string_view pattern, std::string_view name);

// The regular files matching the pattern's last component in its folder.
// False when the folder itself cannot be searched (it does not exist, or is
// not a folder one may read): that is a wrong path, not a pattern that
// happens to match nothing.
bool find_files(std::string_view pattern, std::vector<FoundFile>& found);

// True when something of that name exists (a file or a folder).
bool file_exists(std::string_view name);

// Splits a path after its last folder separator: {"data/", "run1.out"}.
std::pair<std::string_view, std::string_view> split_folder(std::string_view path);

}  // namespace flowpack
