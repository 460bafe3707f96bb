#include "support/file_search.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "support/platform.h"

namespace flowpack {

namespace {

// A drive letter's colon ends the folder part too ("C:run*.out").
bool is_separator(char c) {
  return c == '/' || (k_windows && (c == '\\' || c == ':'));
}

// File names compare case-insensitively on Windows, exactly elsewhere.
bool same_char(char a, char b) {
  if constexpr (k_windows) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return fold(a) == fold(b);
  }
  return a == b;
}

}  // namespace

std::pair<std::string_view, std::string_view> split_folder(std::string_view path) {
  std::size_t cut = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (is_separator(path[i])) {
      cut = i + 1;
    }
  }
  return {path.substr(0, cut), path.substr(cut)};
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // Greedy match with one back-tracking point for the last '*': linear in
  // practice and never exponential.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same_char(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

bool find_files(std::string_view pattern, std::vector<FoundFile>& found) {
  namespace fs = std::filesystem;
  found.clear();
  auto [folder, last] = split_folder(pattern);
  std::error_code error;
  fs::directory_iterator dir(folder.empty() ? fs::path(".") : path_of(folder), error);
  if (error) {
    return false;
  }
  // A plain name on a system whose names match exactly is the one file of
  // that name: looked up, not searched for, so that a shell-expanded study
  // of thousands of arguments does not read the folder once for each.
  if (!k_windows && last.find_first_of("*?") == std::string_view::npos) {
    const std::string path = std::string(folder) + std::string(last);
    std::error_code ignored;
    if (!last.empty() && fs::is_regular_file(fs::status(path_of(path), ignored))) {
      found.push_back({std::string(last), path});
    }
    return true;
  }
  // POSIX hides names that start with '.' from patterns that do not.
  bool hide_dot_names = !k_windows && (last.empty() || last[0] != '.');
  for (; dir != fs::directory_iterator(); dir.increment(error)) {
    std::string name = name_of(dir->path().filename());
    if (name.empty() || (name[0] == '.' && hide_dot_names) || !wildcard_match(last, name)) {
      continue;
    }
    // Links count as what they point to; folders and the like never match.
    std::error_code ignored;
    if (!fs::is_regular_file(dir->status(ignored))) {
      continue;
    }
    found.push_back({name, std::string(folder) + name});
  }
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return true;
}

bool file_exists(std::string_view name) {
  std::error_code ignored;
  return std::filesystem::exists(path_of(name), ignored);
}

}  // namespace flowpack
