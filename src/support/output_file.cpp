#include "support/output_file.h"

#include <mutex>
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

// Blocks kept for the next files: two (a file and its local flows' file)
// for each of a few threads at once. One pool for the process, not one per
// thread: a thread-local holder with a destructor is freed at thread exit
// in an order the static Windows runtime gets wrong. Never destroyed, so a
// thread still writing while the process ends finds it whole.
constexpr std::size_t k_spare_blocks = 8;

struct SpareBlocks {
  std::mutex lock;
  std::vector<std::unique_ptr<char[]>> blocks;
};

SpareBlocks& spare_blocks() {
  static SpareBlocks* const pool = new SpareBlocks;
  return *pool;
}

}  // namespace

std::unique_ptr<char[]> take_output_block() {
  SpareBlocks& spare = spare_blocks();
  {
    const std::lock_guard<std::mutex> hold(spare.lock);
    if (!spare.blocks.empty()) {
      std::unique_ptr<char[]> block = std::move(spare.blocks.back());
      spare.blocks.pop_back();
      return block;
    }
  }
  return std::unique_ptr<char[]>(new char[k_output_block]);
}

void give_back_output_block(std::unique_ptr<char[]> block) {
  if (!block) {
    return;
  }
  SpareBlocks& spare = spare_blocks();
  const std::lock_guard<std::mutex> hold(spare.lock);
  if (spare.blocks.size() < k_spare_blocks) {
    spare.blocks.push_back(std::move(block));
  }
}

void OutputFile::quoted(std::string_view s) {
  std::string cell;
  append_quoted(cell, s);
  text(cell);
}

}  // namespace flowpack
