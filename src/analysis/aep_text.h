#pragma once
// An annual exceedance probability as a report writes it.

#include <string>

namespace flowpack {

// `percent` with at most 4 significant figures and no trailing zeros, never
// in exponent form: 39.35 (0.5 exceedances per year), 63.21, 0.5, 1, 0.05.
// A value that is not a finite number is "?".
std::string aep_text(double percent);

}  // namespace flowpack
