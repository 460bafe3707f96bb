#include "support/output_file.h"

#include <string>

namespace flowpack {

void append_quoted(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    out.push_back(c);
    if (c == '"') {
      out.push_back('"');
    }
  }
  out.push_back('"');
}

void OutputFile::quoted(std::string_view s) {
  std::string cell;
  append_quoted(cell, s);
  text(cell);
}

}  // namespace flowpack
