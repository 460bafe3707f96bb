#include "support/file_names.h"

#include <algorithm>

#include "support/text.h"

namespace flowpack {

namespace {

// Positions are counted from 1 with 0 meaning "absent", which keeps the comparisons between
// the last full stop and the last separator simple.
struct NameMarks {
  std::string_view name;  // without trailing blanks
  std::size_t dot = 0;
  std::size_t separator = 0;
};

NameMarks mark(std::string_view name) {
  NameMarks marks;
  marks.name = rtrim(name);
  const std::size_t dot = marks.name.rfind('.');
  const std::size_t separator = marks.name.find_last_of("/\\");
  marks.dot = dot == std::string_view::npos ? 0 : dot + 1;
  marks.separator = separator == std::string_view::npos ? 0 : separator + 1;
  return marks;
}

// Position of the first occurrence of a pair, counted from 1, or 0.
std::size_t pair_position(const std::string& text, std::string_view pair) {
  const std::size_t found = text.find(pair);
  return found == std::string::npos ? 0 : found + 1;
}

}  // namespace

std::string file_extension(std::string_view name) {
  const NameMarks marks = mark(name);
  if (marks.dot == 0 || marks.separator >= marks.dot) {
    return {};
  }
  return lowercase(marks.name.substr(marks.dot - 1));
}

std::string file_stem(std::string_view name) {
  const NameMarks marks = mark(name);
  if (marks.separator == 0) {
    // A name that starts with its full stop is all extension.
    return std::string(marks.dot == 0 ? marks.name : marks.name.substr(0, marks.dot - 1));
  }
  // A full stop that opens the last component (".out") belongs to the name.
  const std::size_t end = marks.dot <= marks.separator + 1 ? marks.name.size() + 1 : marks.dot;
  return std::string(marks.name.substr(marks.separator, end - 1 - marks.separator));
}

std::string path_without_extension(std::string_view name) {
  const NameMarks marks = mark(name);
  if (marks.dot < 2 || marks.separator >= marks.dot) {
    return std::string(marks.name);
  }
  return std::string(marks.name.substr(0, marks.dot - 1));
}

std::string clean_path(std::string_view name) {
  std::string path(trim(name));
  // Only the first pair of each kind is looked at, so a UNC prefix ("\\server") found first
  // shields the backslash pairs after it; the later of the two first pairs is collapsed first.
  std::size_t pair = 0;
  while ((pair = std::max(pair_position(path, "\\\\"), pair_position(path, "//"))) > 1) {
    path.erase(pair, 1);
  }
  return path;
}

}  // namespace flowpack
