#pragma once
// Little-endian binary fields for the generators of binary result files,
// gathered in memory and written out in large blocks.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace bench {

struct ByteWriter {
  std::FILE* out;
  std::string bytes;

  // The files are little-endian, as the machines that write them.
  template <typename T>
  void put(T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    bytes.append(b, sizeof v);
  }
  void i4(std::int32_t v) { put(v); }
  void r4(float v) { put(v); }
  void r8(double v) { put(v); }
  // Text padded with blanks or cut to a fixed width.
  void text(const std::string& s, std::size_t width) {
    std::string field = s.substr(0, width);
    field.resize(width, ' ');
    bytes += field;
  }
  // Text after its length.
  void counted(const std::string& s) {
    i4(static_cast<std::int32_t>(s.size()));
    bytes += s;
  }
  // Writes what is gathered once a block's worth is there (or always).
  void flush(bool always = false) {
    if (always || bytes.size() > (1 << 20)) {
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      bytes.clear();
    }
  }
};

}  // namespace bench
