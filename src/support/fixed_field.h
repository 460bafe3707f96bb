#pragma once
// Numbers in fixed-width columns, as the column-formatted model outputs write
// them. Blanks anywhere in a field are ignored ("1.5 -3" reads 1.5E-3, "1 2"
// reads 12), a field of blanks only is 0, and a line shorter than its fields
// counts as padded with blanks. The digits themselves follow the free-format
// rules (exponent letters E, D or Q, or a bare exponent sign).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace flowpack {

// The field of `width` characters starting at 0-based `column` of the line;
// shorter (or empty) where the line ends early.
inline std::string_view fixed_field(std::string_view line, std::size_t column, std::size_t width) {
  return column < line.size() ? line.substr(column, width) : std::string_view{};
}

// Reads the field as a 4-byte real. False when it holds anything but a number.
bool fixed_real4(std::string_view field, float& value);

// Reads the first `count` fields of `width` characters of the line into
// values[0 .. count), each as fixed_real4 does; returns how many were read
// before the first that holds anything but a number (count when all do).
std::size_t fixed_real4_fields(std::string_view line, std::size_t width, float* values,
                               std::size_t count);

// Reads the field as a 4-byte integer, blanks ignored the same way. False when
// it holds anything but an optionally signed whole number (a decimal point
// or an exponent included).
bool fixed_int4(std::string_view field, std::int32_t& value);

}  // namespace flowpack
