#pragma once
// The cells of a line of a .csv output, blanks around each removed, for
// tests that check written values against what they came from.

#include <sstream>
#include <string>
#include <vector>

namespace flowpack_test {

inline std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) {
    auto first = cell.find_first_not_of(' ');
    auto last = cell.find_last_not_of(" \r");
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  return cells;
}

}  // namespace flowpack_test
