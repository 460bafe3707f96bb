#include "support/file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace flowpack {

namespace {

bool is_separator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

}  // namespace

bool has_wildcard(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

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
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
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
  found.clear();
  auto [folder, last] = split_folder(pattern);
  std::string dir_name = folder.empty() ? std::string(".") : std::string(folder);
  DIR* dir = ::opendir(dir_name.c_str());
  if (dir == nullptr) {
    return false;
  }
  bool dot_pattern = !last.empty() && last[0] == '.';
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name.empty() || (name[0] == '.' && !dot_pattern) || !wildcard_match(last, name)) {
      continue;
    }
    std::string path = std::string(folder) + std::string(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    found.push_back({std::string(name), std::move(path)});
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return true;
}

}  // namespace flowpack
