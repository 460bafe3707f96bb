#include "support/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "support/platform.h"

namespace flowpack {

LineReader::LineReader(std::FILE* stream, std::size_t block_size)
    : stream_(stream),
      buffer_(new char[std::max<std::size_t>(block_size, 1)]),
      size_(std::max<std::size_t>(block_size, 1)) {}

LineReader::LineReader(std::string_view text, std::size_t block_size)
    : stream_(nullptr),
      text_(text),
      buffer_(new char[std::max<std::size_t>(block_size, 1)]),
      size_(std::max<std::size_t>(block_size, 1)) {}

LineReader::LineReader(std::vector<char> text)
    : stream_(nullptr), size_(text.size()), end_(text.size()), eof_(true), owns_text_(true),
      owned_text_(std::move(text)) {
  if (owned_text_.empty()) {
    owned_text_.push_back('\0');  // a place to point at, never read
  }
}

std::vector<char> LineReader::take_text() {
  owned_text_.resize(end_);
  std::vector<char> text = std::move(owned_text_);
  owned_text_.clear();
  size_ = begin_ = end_ = 0;
  return text;
}

std::int64_t LineReader::size() {
  if (stream_ == nullptr) {
    return static_cast<std::int64_t>(owns_text_ ? end_ : text_.size());
  }
  const std::int64_t end = file_end(stream_);
  if (!seek_file(stream_, bytes_read_)) {
    return -1;
  }
  return end;
}

std::int64_t LineReader::line_offset() const {
  const std::int64_t read = stream_ != nullptr ? bytes_read_
                            : owns_text_       ? static_cast<std::int64_t>(end_)
                                               : static_cast<std::int64_t>(text_pos_);
  return read - static_cast<std::int64_t>(end_) + (current_.data() - bytes());
}

std::size_t LineReader::read_more(char* out, std::size_t room) {
  if (stream_ != nullptr) {
    std::size_t got = std::fread(out, 1, room, stream_);
    bytes_read_ += static_cast<std::int64_t>(got);
    return got;
  }
  std::size_t n = std::min(room, text_.size() - text_pos_);
  if (n > 0) {
    std::memcpy(out, text_.data() + text_pos_, n);
  }
  text_pos_ += n;
  return n;
}

bool LineReader::fill() {
  if (eof_) {
    return false;
  }
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // A full buffer holds the start of one line longer than the buffer: it
  // doubles, so that the line is handed out whole and the cost of growing
  // stays proportional to the line.
  if (end_ == size_) {
    std::unique_ptr<char[]> larger(new char[2 * size_]);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    size_ *= 2;
  }
  std::size_t got = read_more(buffer_.get() + end_, size_ - end_);
  end_ += got;
  if (got == 0) {
    eof_ = true;
  }
  return got > 0;
}

bool LineReader::next(std::string_view& line) {
  if (stepped_back_) {
    stepped_back_ = false;
    ++line_number_;
    line = current_;
    return true;
  }
  // Bytes of the line already searched for its break are not searched again
  // after a refill.
  std::size_t searched = 0;
  for (;;) {
    const char* base = bytes();
    const char* nl = static_cast<const char*>(
        std::memchr(base + begin_ + searched, '\n', end_ - begin_ - searched));
    std::size_t start = begin_;
    std::size_t stop = 0;
    if (nl != nullptr) {
      stop = static_cast<std::size_t>(nl - base);
      begin_ = stop + 1;
    } else if (!eof_) {
      searched = end_ - begin_;
      fill();
      continue;
    } else if (begin_ < end_) {
      // The last line of a file without a final line break.
      stop = end_;
      begin_ = end_;
    } else {
      return false;
    }
    std::size_t length = stop - start;
    if (length > 0 && base[start + length - 1] == '\r') {
      --length;
    }
    current_ = std::string_view(base + start, length);
    ++line_number_;
    line = current_;
    return true;
  }
}

bool LineReader::skip_to(long number) {
  // Blocks of this many bytes are passed over whole while every line break
  // in them ends a line before the one sought. A block's breaks are counted
  // in one byte, which lets the compiler count 16 bytes at a time.
  constexpr std::size_t k_block = 240;
  std::string_view line;
  if (stepped_back_ && line_number_ < number && !next(line)) {
    return false;
  }
  while (line_number_ < number) {
    const char* base = bytes();
    std::size_t at = begin_;
    // A block passed over may end inside a line: that line is then read
    // (and counted) by next() from there, so it must come before the line
    // sought, whose text is kept whole, and a byte of it is always left
    // after the block, for the file's last line without a line break.
    while (end_ - at > k_block) {
      unsigned char breaks = 0;
      for (std::size_t i = 0; i < k_block; ++i) {
        breaks = static_cast<unsigned char>(breaks + (base[at + i] == '\n' ? 1 : 0));
      }
      if (line_number_ + breaks + 1 >= number) {
        break;
      }
      line_number_ += breaks;
      at += k_block;
    }
    begin_ = at;
    if (!next(line)) {
      return false;
    }
  }
  return true;
}

namespace {

// The line breaks in [from, to), counted a block of 240 bytes at a time in
// one byte, which lets the compiler count 16 bytes and more at once.
long count_line_breaks(const char* from, const char* to) {
  constexpr std::size_t k_block = 240;
  long count = 0;
  for (; static_cast<std::size_t>(to - from) >= k_block; from += k_block) {
    unsigned char breaks = 0;
    for (std::size_t i = 0; i < k_block; ++i) {
      breaks = static_cast<unsigned char>(breaks + (from[i] == '\n' ? 1 : 0));
    }
    count += breaks;
  }
  for (; from < to; ++from) {
    count += *from == '\n' ? 1 : 0;
  }
  return count;
}

// The start of the first line in text[from, to) that begins with `mark`
// (`from` starts a line); `to` when none does.
std::size_t marked_line(const char* text, std::size_t from, std::size_t to, char mark) {
  std::size_t at = from;
  while (at < to) {
    const void* found = std::memchr(text + at, mark, to - at);
    if (found == nullptr) {
      return to;
    }
    const auto i = static_cast<std::size_t>(static_cast<const char*>(found) - text);
    if (i == from || text[i - 1] == '\n') {
      return i;
    }
    at = i + 1;
  }
  return to;
}

}  // namespace

bool LineReader::copy_lines_before(char mark, std::vector<char>& out) {
  return pass_lines_before(mark, &out);
}

bool LineReader::skip_lines_before(char mark) {
  return pass_lines_before(mark, nullptr);
}

bool LineReader::pass_lines_before(char mark, std::vector<char>* out) {
  if (stepped_back_) {
    stepped_back_ = false;
    ++line_number_;
    if (out != nullptr) {
      out->insert(out->end(), current_.begin(), current_.end());
      out->push_back('\n');
    }
  }
  // Where the last line copied lies in the buffer, for current_ at the end
  // of the file; a refill that brings no more bytes leaves it in place.
  std::size_t last_start = 0;
  std::size_t last_end = 0;
  bool copied = false;
  for (;;) {
    const char* base = bytes();
    const std::size_t found = marked_line(base, begin_, end_, mark);
    // Whole lines only: a line the buffer cuts waits for the refill.
    std::size_t stop = found;
    if (found == end_ && !eof_) {
      while (stop > begin_ && base[stop - 1] != '\n') {
        --stop;
      }
    }
    if (stop > begin_) {
      if (out != nullptr) {
        out->insert(out->end(), base + begin_, base + stop);
      }
      line_number_ += count_line_breaks(base + begin_, base + stop);
      last_end = base[stop - 1] == '\n' ? stop - 1 : stop;
      if (base[stop - 1] != '\n') {
        ++line_number_;  // the file's last line, without a line break
      }
      last_start = last_end;
      while (last_start > begin_ && base[last_start - 1] != '\n') {
        --last_start;
      }
      copied = true;
      begin_ = stop;
    }
    if (found < end_) {
      return true;
    }
    if (eof_) {
      if (copied) {
        std::size_t length = last_end - last_start;
        if (length > 0 && bytes()[last_start + length - 1] == '\r') {
          --length;
        }
        current_ = std::string_view(bytes() + last_start, length);
      }
      return false;
    }
    fill();
  }
}

bool LineReader::copy_lines(long count, std::vector<char>& out) {
  if (count > 0 && stepped_back_) {
    stepped_back_ = false;
    ++line_number_;
    --count;
    out.insert(out.end(), current_.begin(), current_.end());
    // The reader takes one carriage return off a line; one that is part of
    // the line must stay.
    if (!current_.empty() && current_.back() == '\r') {
      out.push_back('\r');
    }
    out.push_back('\n');
  }
  // The last line copied, for current_; it stays in the buffer until the
  // reader moves again, as a line handed out by next() does.
  std::size_t last_start = begin_;
  std::size_t last_end = begin_;
  bool copied = false;
  while (count > 0) {
    const char* base = bytes();
    std::size_t at = begin_;
    while (count > 0) {
      const void* found = std::memchr(base + at, '\n', end_ - at);
      if (found == nullptr) {
        break;
      }
      last_start = at;
      last_end = static_cast<std::size_t>(static_cast<const char*>(found) - base);
      at = last_end + 1;
      --count;
      ++line_number_;
      copied = true;
    }
    if (count > 0 && eof_ && at < end_) {
      // The file's last line, without a line break.
      last_start = at;
      last_end = end_;
      at = end_;
      --count;
      ++line_number_;
      copied = true;
    }
    if (count > 0 && !eof_ && copied) {
      // The last line found is left unread: the refill keeps only unread
      // bytes, and current_ must point at it.
      at = last_start;
      ++count;
      --line_number_;
      copied = false;
    }
    out.insert(out.end(), base + begin_, base + at);
    begin_ = at;
    if (count == 0 || eof_) {
      break;
    }
    fill();
  }
  if (copied) {
    std::size_t length = last_end - last_start;
    if (length > 0 && bytes()[last_start + length - 1] == '\r') {
      --length;
    }
    current_ = std::string_view(bytes() + last_start, length);
  }
  return count == 0;
}

void LineReader::step_back() {
  if (line_number_ > 0 && !stepped_back_) {
    stepped_back_ = true;
    --line_number_;
  }
}

void LineReader::rewind() {
  if (stream_ != nullptr) {
    std::rewind(stream_);
  }
  bytes_read_ = 0;
  text_pos_ = 0;
  begin_ = 0;
  // A text taken over stays in the buffer, read from its start again.
  if (!owns_text_) {
    end_ = 0;
    eof_ = false;
  }
  stepped_back_ = false;
  line_number_ = 0;
  current_ = {};
}

}  // namespace flowpack
