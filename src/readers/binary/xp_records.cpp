#include "readers/binary/xp_records.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "support/platform.h"

namespace flowpack {

namespace {

constexpr std::size_t k_block = std::size_t{1} << 18;

std::uint32_t le32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint64_t le64(const unsigned char* b) {
  return static_cast<std::uint64_t>(le32(b)) | static_cast<std::uint64_t>(le32(b + 4)) << 32;
}

// A REAL8 or REAL4 field widened to double.
double real_at(const unsigned char* b, std::size_t width) {
  return width == 8 ? std::bit_cast<double>(le64(b))
                    : static_cast<double>(std::bit_cast<float>(le32(b)));
}

}  // namespace

float narrow_out_of_range(double value) {
  // Halfway between FLT_MAX and the next power of two: from here on IEEE
  // rounding gives infinity (FLT_MAX has an odd last digit, so the tie too).
  constexpr double overflow = static_cast<double>(FLT_MAX) + 0x1p103;
  if (std::isnan(value)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (std::fabs(value) >= overflow) {
    return value > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
  }
  if (std::fabs(value) > static_cast<double>(FLT_MAX)) {
    return value > 0 ? FLT_MAX : -FLT_MAX;
  }
  return static_cast<float>(value);
}

bool XpFile::open(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path_of(path), ignored)) {
    return false;
  }
  in_.open(path_of(path), std::ios::binary);
  if (!in_.is_open()) {
    return false;
  }
  in_.seekg(0, std::ios::end);
  std::streamoff size = in_.tellg();
  if (size < 0) {
    in_.close();
    return false;
  }
  size_ = static_cast<std::uint64_t>(size);
  in_.seekg(0);
  buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size_, k_block)) + 1);
  buffer_pos_ = 0;
  begin_ = end_ = 0;
  return true;
}

void XpFile::start(XpFileLayout layout) {
  layout_ = layout;
  ok_ = true;
  framed_ = false;
  left_ = 0;
  // The header is read again and again from the start; the first block
  // stays where it is.
  if (buffer_pos_ == 0) {
    begin_ = 0;
    return;
  }
  in_.clear();
  in_.seekg(0);
  buffer_pos_ = 0;
  begin_ = end_ = 0;
}

void XpFile::seek(std::uint64_t offset) {
  ok_ = true;
  framed_ = false;
  left_ = 0;
  if (offset >= buffer_pos_ && offset <= buffer_pos_ + end_) {
    begin_ = static_cast<std::size_t>(offset - buffer_pos_);
    return;
  }
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset));
  buffer_pos_ = offset;
  begin_ = end_ = 0;
}

bool XpFile::fill() {
  buffer_pos_ += end_;
  begin_ = end_ = 0;
  if (buffer_pos_ >= size_) {
    return false;
  }
  in_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size()));
  end_ = static_cast<std::size_t>(in_.gcount());
  return end_ > 0;
}

void XpFile::to_end() {
  buffer_pos_ = size_;
  begin_ = end_ = 0;
}

bool XpFile::take(unsigned char* out, std::size_t n) {
  while (n > 0) {
    if (begin_ == end_ && !fill()) {
      return false;
    }
    std::size_t k = std::min(n, end_ - begin_);
    std::memcpy(out, buffer_.data() + begin_, k);
    begin_ += k;
    out += k;
    n -= k;
  }
  return true;
}

bool XpFile::skip(std::uint64_t n) {
  if (n <= end_ - begin_) {
    begin_ += static_cast<std::size_t>(n);
    return true;
  }
  std::uint64_t position = buffer_pos_ + begin_;
  if (n > size_ - std::min(size_, position)) {
    to_end();
    return false;
  }
  std::uint64_t target = position + n;
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(target));
  buffer_pos_ = target;
  begin_ = end_ = 0;
  return true;
}

void XpFile::begin_record(int markers) {
  ok_ = true;
  framed_ = false;
  left_ = 0;
  if (records()) {
    unsigned char b[4];
    if (!take(b, 4)) {
      ok_ = false;
      return;
    }
    auto length = static_cast<std::int32_t>(le32(b));
    std::uint64_t position = buffer_pos_ + begin_;
    // A length that is negative or runs past the end leaves nothing after
    // it that could be framed.
    if (length < 0 || position + static_cast<std::uint64_t>(length) + 4 > size_) {
      ok_ = false;
      to_end();
      return;
    }
    framed_ = true;
    length_ = static_cast<std::uint32_t>(length);
    left_ = length_;
  } else if (layout_ == XpFileLayout::stream_marked) {
    if (!skip(static_cast<std::uint64_t>(markers) * 4)) {
      ok_ = false;
    }
  }
}

bool XpFile::end_record() {
  if (framed_) {
    framed_ = false;
    unsigned char b[4];
    if (!skip(left_) || !take(b, 4) || le32(b) != length_) {
      ok_ = false;
    }
    left_ = 0;
  }
  return ok_;
}

bool XpFile::field(std::uint64_t n) {
  if (!ok_) {
    return false;
  }
  if (framed_) {
    if (left_ < n) {
      ok_ = false;
      return false;
    }
    left_ -= n;
  }
  return true;
}

bool XpFile::read_int(std::int32_t& value) {
  unsigned char b[4];
  if (!field(4) || !take(b, 4)) {
    ok_ = false;
    return false;
  }
  value = static_cast<std::int32_t>(le32(b));
  return true;
}

bool XpFile::read_real8(double& value) {
  unsigned char b[8];
  if (!field(8) || !take(b, 8)) {
    ok_ = false;
    return false;
  }
  value = std::bit_cast<double>(le64(b));
  return true;
}

bool XpFile::read_real4(double& value) {
  unsigned char b[4];
  if (!field(4) || !take(b, 4)) {
    ok_ = false;
    return false;
  }
  value = static_cast<double>(std::bit_cast<float>(le32(b)));
  return true;
}

bool XpFile::read_real(double& value) {
  return doubles() ? read_real8(value) : read_real4(value);
}

bool XpFile::read_text(char* out, std::size_t width) {
  unsigned char b[256];
  if (width > sizeof b || !field(width) || !take(b, width)) {
    ok_ = false;
    return false;
  }
  std::memcpy(out, b, width);
  return true;
}

bool XpFile::read_reals(double* out, std::size_t count) {
  const std::size_t width = doubles() ? 8 : 4;
  if (!field(count * width)) {
    return false;
  }
  std::size_t i = 0;
  while (i < count) {
    // The fields whole in the buffer are taken straight from it; only one
    // that straddles the end of the buffer is gathered by take.
    const std::size_t n = std::min(count - i, (end_ - begin_) / width);
    if (n == 0) {
      unsigned char b[8];
      if (!take(b, width)) {
        ok_ = false;
        return false;
      }
      out[i++] = real_at(b, width);
      continue;
    }
    const unsigned char* p = buffer_.data() + begin_;
    for (std::size_t k = 0; k < n; ++k) {
      out[i + k] = real_at(p + k * width, width);
    }
    begin_ += n * width;
    i += n;
  }
  return true;
}

bool XpFile::skip_fields(std::uint64_t count, std::size_t width) {
  std::uint64_t n = count * width;
  if (!field(n)) {
    return false;
  }
  if (!skip(n)) {
    ok_ = false;
    return false;
  }
  return true;
}

bool XpFile::value_record(double* value) {
  begin_record(2);
  if (value != nullptr) {
    read_real(*value);
  } else {
    skip_fields(1, doubles() ? 8 : 4);
  }
  return end_record();
}

namespace {

// Records `first` .. `count` of a per-value step taken in place from the
// buffer `p` of `available` bytes; a node's flow record is followed by its
// pollutants' records, `stride` records in all. Stops before the first
// record not whole in the buffer or not as it should be and returns its
// number (count when all were taken), with `used` the bytes taken; the
// caller reads that record the long way, which fails where it should.
// Bytes in the buffer are bytes of the file, so a record length that fits
// in it cannot run past the end of the file.
template <std::size_t width, bool framed, std::size_t markers>
std::size_t take_value_records(const unsigned char* p, std::size_t available, std::size_t first,
                               std::size_t count, std::size_t stride, double* flows,
                               std::size_t& used) {
  std::size_t at = 0;
  std::size_t r = first;
  std::size_t node = first / stride;
  std::size_t pollutant = first % stride;  // 0 for the flow's record
  for (; r < count; ++r) {
    double value;
    if constexpr (framed) {
      if (available - at < 8) {
        break;
      }
      const auto length = static_cast<std::int32_t>(le32(p + at));
      const auto n = static_cast<std::size_t>(length);
      if (length < static_cast<std::int32_t>(width) || n > available - at - 8 ||
          le32(p + at + 4 + n) != static_cast<std::uint32_t>(length)) {
        break;
      }
      value = real_at(p + at + 4, width);
      at += n + 8;
    } else {
      if (available - at < markers + width) {
        break;
      }
      value = real_at(p + at + markers, width);
      at += markers + width;
    }
    if (pollutant == 0 && flows != nullptr) {
      flows[node] = value;
    }
    if (++pollutant == stride) {
      pollutant = 0;
      ++node;
    }
  }
  used = at;
  return r;
}

}  // namespace

bool XpFile::read_value_records(double* flows, std::size_t nnode, std::size_t npollut) {
  ok_ = true;
  framed_ = false;
  left_ = 0;
  const std::size_t stride = npollut + 1;
  const std::size_t count = nnode * stride;
  std::size_t r = 0;
  while (r < count) {
    const unsigned char* p = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    std::size_t used = 0;
    std::size_t taken = r;
    switch (layout_) {
      case XpFileLayout::stream_double:
        taken = take_value_records<8, false, 0>(p, available, r, count, stride, flows, used);
        break;
      case XpFileLayout::stream_single:
        taken = take_value_records<4, false, 0>(p, available, r, count, stride, flows, used);
        break;
      case XpFileLayout::record_double:
        taken = take_value_records<8, true, 0>(p, available, r, count, stride, flows, used);
        break;
      case XpFileLayout::record_single:
        taken = take_value_records<4, true, 0>(p, available, r, count, stride, flows, used);
        break;
      case XpFileLayout::stream_marked:
        taken = take_value_records<4, false, 8>(p, available, r, count, stride, flows, used);
        break;
      case XpFileLayout::none:
        break;
    }
    begin_ += used;
    r = taken;
    if (r == count) {
      break;
    }
    // A record across the end of the buffer, or one that fails.
    const bool flow = r % stride == 0;
    if (!value_record(flow && flows != nullptr ? flows + r / stride : nullptr)) {
      return false;
    }
    ++r;
  }
  return true;
}

}  // namespace flowpack
