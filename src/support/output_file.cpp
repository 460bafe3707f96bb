#include "support/output_file.h"

namespace flowpack {

void OutputFile::quoted(std::string_view s) {
  buffer_.push_back('"');
  for (char c : s) {
    buffer_.push_back(c);
    if (c == '"') {
      buffer_.push_back('"');
    }
  }
  buffer_.push_back('"');
  maybe_flush();
}

void OutputFile::flush() {
  if (!buffer_.empty() && stream_ != nullptr) {
    // A short write sets the stream's error flag, which closing the unit reports.
    std::fwrite(buffer_.data(), 1, buffer_.size(), stream_);
  }
  buffer_.clear();
}

}  // namespace flowpack
