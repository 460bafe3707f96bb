#pragma once
// Fixed-width number fields of the output files and console reports:
// right-aligned, blank-padded on the left, the field filled with asterisks
// when the number does not fit.

#include <cstdint>
#include <string>

namespace flowpack {

// Fw.d: the exact value of the 4-byte real rounded to d decimals (ties to
// even); a negative value that rounds to zero keeps its sign; infinities and
// not-a-number are written Infinity, -Infinity and NaN. Writes exactly w
// characters to out and returns out + w.
char* put_fixed(char* out, float value, int width, int decimals);
// Iw.
char* put_int(char* out, std::int64_t value, int width);

std::string fixed_field(float value, int width, int decimals);
std::string int_field(std::int64_t value, int width);

}  // namespace flowpack
