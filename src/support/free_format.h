#pragma once
// Free-format (list-directed) reading, the one number reader of every text
// input. Fields are separated by blanks, tabs or a comma; "r*v" stands for r
// copies of v and "r*" for r empty fields; an empty field between commas (or a
// leading comma) and everything after a slash leave their targets unchanged;
// an integer target refuses a decimal point or an exponent; reading stops as
// soon as every target is filled, so later fields are ignored.
//
// Reals follow the old list-directed rules: the exponent may be written with
// E, D or Q or as a bare sign ("1.5+3"); Inf, Infinity and NaN are accepted;
// a value too large for a 4-byte real becomes an infinity. Decimal text is
// rounded once, straight to the target's precision.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace flowpack {

struct ListTarget {
  enum class Kind { real4, real8, int4, text, skip };
  Kind kind;
  void* ptr;  // float*, double*, int32_t*, std::string*; unused for skip
};

inline ListTarget real4_target(float& v) { return {ListTarget::Kind::real4, &v}; }
inline ListTarget real8_target(double& v) { return {ListTarget::Kind::real8, &v}; }
inline ListTarget int4_target(std::int32_t& v) { return {ListTarget::Kind::int4, &v}; }
inline ListTarget text_target(std::string& v) { return {ListTarget::Kind::text, &v}; }
// A field that must be present and well formed as a real but is not kept.
inline ListTarget skip_real() { return {ListTarget::Kind::skip, nullptr}; }

enum class ListStatus {
  ok,         // every target filled, or a slash ended the list
  short_line, // the text ran out before every target was filled
  bad_value,  // a field could not be converted for its target
};

// Where more text comes from when a read may continue on following lines
// (reading from a file). Returns false at the end of the input.
class LineSource {
 public:
  virtual bool next_line(std::string_view& line) = 0;

 protected:
  ~LineSource() = default;
};

// Reads the targets in order from the text. With a LineSource, running short
// takes the next line and goes on (blank lines are passed over); without
// one, running short is reported.
ListStatus read_list(std::string_view text, std::span<const ListTarget> targets,
                     LineSource* more = nullptr);

// The same read without the shortcut for lines of plain blank-separated
// fields; read_list gives exactly its results, only faster.
ListStatus read_list_general(std::string_view text, std::span<const ListTarget> targets,
                             LineSource* more = nullptr);

// Single fields, for callers that already hold exactly one field.
bool parse_real4(std::string_view field, float& value);
bool parse_real8(std::string_view field, double& value);
bool parse_int4(std::string_view field, std::int32_t& value);

// Reads n reals into values[0..n): the hot path of the readers. Fields are
// read as by read_list with real4 targets; null fields leave values unchanged.
ListStatus read_reals(std::string_view text, float* values, int n, LineSource* more = nullptr);

// A line of plain decimals separated by blanks ("0.000 0.143 -1.5"), the
// rows of nearly every file, counted and read in one pass: up to `capacity`
// values into `values`. Returns how many (0 for a blank line), or -1 when
// the line holds anything else or more than `capacity` of them; values may
// then be partly written. Where it gives a count, count_numbers gives the
// same and read_reals the same values.
int read_plain_reals(std::string_view text, float* values, int capacity);

}  // namespace flowpack
