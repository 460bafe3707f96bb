#pragma once
// An annual exceedance probability as a report writes it.

#include <string>

namespace flowpack {

// The percent with at most 4 significant figures and no trailing zeros:
// 39.35, 63.21, 0.5, 1, 0.05. Never in exponent form, never wider than a
// table's number cell.
std::string aep_text(double percent);

}  // namespace flowpack
