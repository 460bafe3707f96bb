#include "support/output_file.h"

#include <string>
#include <vector>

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

namespace {

// A file and its local flows' file are the most a thread writes at once.
constexpr std::size_t k_spare_blocks = 2;
thread_local std::vector<std::unique_ptr<char[]>> t_spare_blocks;

}  // namespace

std::unique_ptr<char[]> take_output_block() {
  if (t_spare_blocks.empty()) {
    return std::unique_ptr<char[]>(new char[k_output_block]);
  }
  std::unique_ptr<char[]> block = std::move(t_spare_blocks.back());
  t_spare_blocks.pop_back();
  return block;
}

void give_back_output_block(std::unique_ptr<char[]> block) {
  if (block && t_spare_blocks.size() < k_spare_blocks) {
    t_spare_blocks.push_back(std::move(block));
  }
}

void OutputFile::quoted(std::string_view s) {
  std::string cell;
  append_quoted(cell, s);
  text(cell);
}

}  // namespace flowpack
