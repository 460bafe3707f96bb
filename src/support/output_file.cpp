#include "support/output_file.h"

#include <string>

namespace flowpack {

void OutputFile::quoted(std::string_view s) {
  std::string cell = "\"";
  for (char c : s) {
    cell.push_back(c);
    if (c == '"') {
      cell.push_back('"');
    }
  }
  cell.push_back('"');
  text(cell);
}

}  // namespace flowpack
