#pragma once
// The output file of a text generator, written through a 1 MB buffer: null,
// with the reason printed, when it cannot be opened.

#include <cstdio>

namespace bench {

inline std::FILE* open_buffered(const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::perror(path);
    return nullptr;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  return out;
}

}  // namespace bench
