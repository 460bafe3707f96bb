#pragma once
// Text records built in memory and written to a unit's stream in large
// blocks. Records end with a carriage return and a line feed.

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "support/number_format.h"

namespace flowpack {

class OutputFile {
 public:
  explicit OutputFile(std::FILE* stream) : stream_(stream) { buffer_.reserve(k_block + 256); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { flush(); }

  void text(std::string_view s) {
    buffer_.insert(buffer_.end(), s.begin(), s.end());
    maybe_flush();
  }
  void fixed(float value, int width, int decimals) {
    std::size_t at = grow(static_cast<std::size_t>(width));
    put_fixed(buffer_.data() + at, value, width, decimals);
  }
  void integer(std::int64_t value, int width) {
    std::size_t at = grow(static_cast<std::size_t>(width));
    put_int(buffer_.data() + at, value, width);
  }
  void blanks(int count) { buffer_.insert(buffer_.end(), static_cast<std::size_t>(count), ' '); }
  void end_record() {
    buffer_.push_back('\r');
    buffer_.push_back('\n');
    maybe_flush();
  }
  // A text cell between double quotes, a quote inside doubled, so the file
  // stays valid comma-separated text whatever a name holds.
  void quoted(std::string_view s);

  void flush();

 private:
  static constexpr std::size_t k_block = 1 << 20;

  std::size_t grow(std::size_t n) {
    std::size_t at = buffer_.size();
    buffer_.resize(at + n);
    return at;
  }
  void maybe_flush() {
    if (buffer_.size() >= k_block) {
      flush();
    }
  }

  std::FILE* stream_;
  std::vector<char> buffer_;
};

}  // namespace flowpack
