#pragma once
// Line reading for the text readers: the file is read in large blocks and
// handed out line by line. A line is handed out whole, whatever its length
// (rows exported from spreadsheets and large-basin models run far past any
// fixed line width); the buffer grows to the longest line met and no
// further. A line never includes its line break or a carriage return before
// it, and the last line counts even without a final line break. One line of
// look-back: step_back() makes the next call return the same line again.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/free_format.h"

namespace flowpack {

class LineReader final : public LineSource {
 public:
  explicit LineReader(std::FILE* stream, std::size_t block_size = 1 << 20);
  // The lines of a text held in memory, read as if it were the file.
  explicit LineReader(std::string_view text, std::size_t block_size = 1 << 20);
  // The lines of a text the reader takes over as its buffer: nothing is
  // copied, for a part of a file cut out to be read apart.
  explicit LineReader(std::vector<char> text);
  // That text given back, for another reader.
  std::vector<char> take_text();

  // The next line, or false at the end of the file. The view stays valid
  // until the next call that moves the reader.
  bool next(std::string_view& line);
  bool next_line(std::string_view& line) override { return next(line); }

  // Reads on to the first line that passes the test and returns it in
  // `line`; false when the file ends first.
  template <typename Test>
  bool find(Test test, std::string_view& line) {
    while (next(line)) {
      if (test(line)) {
        return true;
      }
    }
    return false;
  }

  // Reads on past lines until line `number` is the line read last; false
  // when the file ends first. Lines that are only passed over are counted in
  // bulk, not handed out one by one.
  bool skip_to(long number);

  // Copies the lines from here on, line breaks and all, onto `out` up to the
  // first line that begins with `mark`, which the next call then returns;
  // true when there is one, false when the file ends first. The lines are
  // counted and the last one copied is the current one, as if each had been
  // read, but they are passed over in bulk: a part of a file to be read by
  // another reader.
  bool copy_lines_before(char mark, std::vector<char>& out);
  // The same without copying: the lines are only counted and passed over.
  bool skip_lines_before(char mark);
  // The same for the next `count` lines, whatever they hold; false when the
  // file ends first (every line it had is then copied).
  bool copy_lines(long count, std::vector<char>& out);

  // The line last returned is returned once more by the next call.
  void step_back();
  // Back to the first line of the file.
  void rewind();

  // Number of the line read last (0 before the first).
  long line_number() const { return line_number_; }
  // Where the line read last begins, in bytes from the start of the file
  // (or text); only after a line was read.
  std::int64_t line_offset() const;
  // Counts the lines from here on as if `number` had been read last: a part
  // of a file read apart gives its lines their numbers in the whole file.
  void set_line_number(long number) { line_number_ = number; }
  // The size of the whole file (or text) in bytes; -1 where the system
  // cannot tell (a pipe). The reader goes on from where it was.
  std::int64_t size();
  // The line read last, for messages.
  std::string_view current() const { return current_; }
  // The name of the file read, as the user gave or matched it with its
  // folder, for messages.
  void set_name(std::string_view name) { name_ = name; }
  const std::string& name() const { return name_; }

 private:
  bool fill();
  // copy_lines_before, copying onto `out` unless it is null.
  bool pass_lines_before(char mark, std::vector<char>* out);
  // The bytes read into: the block, or the text taken over.
  const char* bytes() const { return owns_text_ ? owned_text_.data() : buffer_.get(); }
  // Up to `room` more bytes of the file (or text) into `out`; 0 at its end.
  std::size_t read_more(char* out, std::size_t room);

  std::FILE* stream_;
  std::string_view text_;     // read instead of a stream when there is none
  std::size_t text_pos_ = 0;  // the next byte of text_ to read
  // Left unfilled until read into: a study reads thousands of small files
  // through a block much larger than each.
  std::unique_ptr<char[]> buffer_;
  std::size_t size_;  // of the buffer
  std::size_t begin_ = 0;  // first unread byte
  std::size_t end_ = 0;    // one past the last byte in the buffer
  bool eof_ = false;
  // A text taken over (the vector constructor) is read in place from
  // owned_text_, whole, and buffer_ is never made.
  bool owns_text_ = false;
  std::vector<char> owned_text_;
  std::int64_t bytes_read_ = 0;  // of the stream, from its start
  bool stepped_back_ = false;
  long line_number_ = 0;
  std::string_view current_;
  std::string name_;
};

}  // namespace flowpack
