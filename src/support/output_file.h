#pragma once
// Text records built in memory and written to a unit's stream in large
// blocks. Records end with a carriage return and a line feed.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "support/number_format.h"
#include "support/units.h"

namespace flowpack {

// A text cell between double quotes, a quote inside doubled, so the file
// stays valid comma-separated text whatever a name holds; appended to `out`
// for tables built as text first.
void append_quoted(std::string& out, std::string_view s);

// The blocks output files build their text in. A few that finished files
// give back are kept for the next ones: a study of thousands of small files
// would otherwise take a megabyte or two from the system and return it for
// every file.
inline constexpr std::size_t k_output_block = 1 << 20;
std::unique_ptr<char[]> take_output_block();
void give_back_output_block(std::unique_ptr<char[]> block);

class OutputFile {
 public:
  explicit OutputFile(std::FILE* stream)
      : stream_(stream),
        buffer_(take_output_block()),
        pos_(buffer_.get()),
        end_(buffer_.get() + k_block),
        exceptions_(std::uncaught_exceptions()) {}
  // Text kept in memory instead, the buffer growing to hold it all: a part
  // of an output formatted on one thread and written out by another in its
  // turn (contents, then clear for the next part).
  struct InMemory {};
  OutputFile(InMemory, std::size_t capacity)
      : stream_(nullptr),
        buffer_(new char[capacity]),
        pos_(buffer_.get()),
        end_(buffer_.get() + capacity),
        exceptions_(std::uncaught_exceptions()),
        in_memory_(true) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() {
    // Left by an exception (the run is ending) the output is unfinished and
    // will be dropped; its stream may even be closed already.
    if (std::uncaught_exceptions() == exceptions_) {
      flush();
    }
    give_back_output_block(std::move(buffer_));
  }

  void text(std::string_view s) {
    if (s.empty()) {
      return;  // an empty view may carry no buffer at all
    }
    if (s.size() > k_block / 2 && !in_memory_) {
      flush();
      write(s.data(), s.size());
      return;
    }
    room(s.size());
    std::memcpy(pos_, s.data(), s.size());
    pos_ += s.size();
  }
  void fixed(float value, int width, int decimals) {
    room(static_cast<std::size_t>(width));
    pos_ = put_fixed(pos_, value, width, decimals);
  }
  void integer(std::int64_t value, int width) {
    room(static_cast<std::size_t>(width));
    pos_ = put_int(pos_, value, width);
  }
  // One cell of a table row: "," and the value as Fw.d, or "," and w blanks.
  void fixed_cell(float value, int width, int decimals) {
    room(static_cast<std::size_t>(width) + 1);
    *pos_++ = ',';
    pos_ = put_fixed(pos_, value, width, decimals);
  }
  void blank_cell(int width) {
    room(static_cast<std::size_t>(width) + 1);
    *pos_++ = ',';
    std::memset(pos_, ' ', static_cast<std::size_t>(width));
    pos_ += width;
  }
  void blanks(int count) {
    room(static_cast<std::size_t>(count));
    std::memset(pos_, ' ', static_cast<std::size_t>(count));
    pos_ += count;
  }
  void end_record() { text("\r\n"); }

  // Room for n characters (at most a block) written straight into the
  // buffer; the caller then hands back where it stopped.
  char* claim(std::size_t n) {
    room(n);
    return pos_;
  }
  void release(char* end) { pos_ = end; }
  // A text cell as append_quoted writes it.
  void quoted(std::string_view s);

  // Text formatted elsewhere (another OutputFile's contents), written as it
  // is after what came before it, without a copy into the buffer.
  void formatted(std::string_view s) {
    flush();
    write(s.data(), s.size());
  }
  std::string_view contents() const {
    return {buffer_.get(), static_cast<std::size_t>(pos_ - buffer_.get())};
  }
  void clear() { pos_ = buffer_.get(); }

  void flush() {
    write(buffer_.get(), static_cast<std::size_t>(pos_ - buffer_.get()));
    pos_ = buffer_.get();
  }

 private:
  static constexpr std::size_t k_block = k_output_block;

  void room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - pos_) < n) {
      if (in_memory_) {
        grow(n);
      } else {
        flush();
      }
    }
  }
  void grow(std::size_t n) {
    const auto used = static_cast<std::size_t>(pos_ - buffer_.get());
    const std::size_t capacity = std::max(2 * static_cast<std::size_t>(end_ - buffer_.get()), used + n);
    std::unique_ptr<char[]> bigger(new char[capacity]);
    std::memcpy(bigger.get(), buffer_.get(), used);
    buffer_ = std::move(bigger);
    pos_ = buffer_.get() + used;
    end_ = buffer_.get() + capacity;
  }
  void write(const char* data, std::size_t n) {
    // A short write sets the stream's error flag, which closing the unit
    // reports; nothing more is written after it.
    if (n > 0 && stream_ != nullptr && !failed_) {
      if (std::fwrite(data, 1, n, stream_) != n) {
        failed_ = true;
        note_write_error(stream_, errno);
      }
    }
  }

  std::FILE* stream_;
  std::unique_ptr<char[]> buffer_;
  char* pos_;
  char* end_;
  int exceptions_;
  bool failed_ = false;
  bool in_memory_ = false;
};

}  // namespace flowpack
