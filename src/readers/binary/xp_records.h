#pragma once
// Binary reading of XP-SWMM interface and external files. Every field is
// little-endian: INTEGER a 4-byte two's-complement integer, REAL4 an IEEE
// single, REAL8 an IEEE double, CHAR*n n bytes of blank-padded text. The
// same fields come in five physical layouts:
//
//   1 stream, REAL8       fields follow each other with nothing between them
//   2 stream, REAL4       (a whole step's DELTASEC is still REAL8)
//   3 records, REAL8      each record: length L (4 bytes), L bytes, L again
//   4 records, REAL4      (a whole step's DELTASEC is still REAL8)
//   5 marked stream, REAL4  a record file read as bytes: the reader skips
//                           the 4-byte markers in front of each record
//
// XpFile reads one record at a time in the layout it is set to: begin a
// record, take its fields, end it. In layouts 3 and 4 a record's content
// beyond the fields taken is skipped, and a record shorter than its fields,
// one whose length runs past the end of the file, or one whose two lengths
// differ is a failed read. In the stream layouts a read simply continues
// after the last byte taken. The file is read in large blocks.

#include <cfloat>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace flowpack {

enum class XpFileLayout {
  none = 0,
  stream_double = 1,
  stream_single = 2,
  record_double = 3,
  record_single = 4,
  stream_marked = 5,
};

// narrow() of not-a-number and of values beyond the single range.
float narrow_out_of_range(double value);

// A double narrowed to a 4-byte real as IEEE rounding does it, with values
// beyond the single range becoming infinities rather than undefined.
inline float narrow(double value) {
  // Nearly every value is in range, where the conversion is defined.
  constexpr double largest = FLT_MAX;
  if (value <= largest && value >= -largest) {
    return static_cast<float>(value);
  }
  return narrow_out_of_range(value);
}

class XpFile {
 public:
  // False when the file cannot be opened for reading.
  bool open(const std::string& path);
  bool is_open() const { return in_.is_open(); }

  // Reads from the start of the file in the given layout.
  void start(XpFileLayout layout);
  // Reads on from byte `offset`, between records.
  void seek(std::uint64_t offset);
  XpFileLayout layout() const { return layout_; }
  std::uint64_t size() const { return size_; }
  // File offset of the next byte to be read.
  std::uint64_t position() const { return buffer_pos_ + begin_; }
  // REAL fields are 8 bytes wide (layouts 1 and 3).
  bool doubles() const {
    return layout_ == XpFileLayout::stream_double || layout_ == XpFileLayout::record_double;
  }
  bool records() const {
    return layout_ == XpFileLayout::record_double || layout_ == XpFileLayout::record_single;
  }

  // Starts the next record; in layout 5 the given number of 4-byte marker
  // fields in front of it are skipped first.
  void begin_record(int markers);
  // Each field read takes the next field of the record and sets its target
  // only when the whole field was there; after a failed field the rest of
  // the record is not read.
  bool read_int(std::int32_t& value);
  bool read_real(double& value);  // REAL8 or REAL4 as the layout says
  bool read_real8(double& value);
  bool read_real4(double& value);
  bool read_text(char* out, std::size_t width);
  // `count` REAL fields of the layout, widened to double.
  bool read_reals(double* out, std::size_t count);
  // Passes over `count` fields of `width` bytes.
  bool skip_fields(std::uint64_t count, std::size_t width);
  // The records of a per-value step after its first: for each of `nnode`
  // nodes one record with its flow, then `npollut` records of one REAL
  // each, which are passed over. The flows go to `flows`, or are passed over
  // too when it is null. True when every record was read; a failed record
  // ends the reading.
  bool read_value_records(double* flows, std::size_t nnode, std::size_t npollut);
  // Ends the record; true when the record and every field taken from it
  // were read.
  bool end_record();

 private:
  // The bytes of the file, without framing.
  bool take(unsigned char* out, std::size_t n);
  bool skip(std::uint64_t n);
  bool fill();
  void to_end();
  // Room for a field of n bytes in the current record.
  bool field(std::uint64_t n);
  // One record of a single REAL, read as begin_record(2), the field and
  // end_record would.
  bool value_record(double* value);

  std::ifstream in_;
  std::uint64_t size_ = 0;
  std::vector<unsigned char> buffer_;
  std::uint64_t buffer_pos_ = 0;  // file offset of buffer_[0]
  std::size_t begin_ = 0;         // next unread byte in the buffer
  std::size_t end_ = 0;           // one past the last byte in the buffer

  XpFileLayout layout_ = XpFileLayout::none;
  bool ok_ = true;            // every read of the current record succeeded
  bool framed_ = false;       // the current record has a length to end with
  std::uint32_t length_ = 0;  // its length
  std::uint64_t left_ = 0;    // its bytes not yet taken
};

}  // namespace flowpack
