#include "support/file_search.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace flowpack {

namespace {

bool is_separator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// File names compare case-insensitively on Windows, exactly elsewhere.
bool same_char(char a, char b) {
#ifdef _WIN32
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return fold(a) == fold(b);
#else
  return a == b;
#endif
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
  fs::directory_iterator dir(folder.empty() ? fs::path(".") : fs::path(folder), error);
  if (error) {
    return false;
  }
  bool dot_pattern = !last.empty() && last[0] == '.';
  for (; dir != fs::directory_iterator(); dir.increment(error)) {
    std::string name = dir->path().filename().string();
    if (name.empty() || (name[0] == '.' && !dot_pattern) || !wildcard_match(last, name)) {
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
  return std::filesystem::exists(std::filesystem::path(name), ignored);
}

}  // namespace flowpack
