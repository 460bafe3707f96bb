#pragma once
// The data rows shared by the .ts1 and .csv writers: for every step of the
// axis, its time, then for each series "," and the value as F12.3 where the
// series has a value at the step, or "," and 12 blanks elsewhere; the local
// values go to the local file alongside.

#include <cstdint>

#include "store/hydrograph_store.h"
#include "support/output_file.h"

namespace flowpack {

// Rows for series first..last; times in minutes as F12.2, or with `hours`
// in hours as F12.4.
void write_value_rows(const HydrographStore& store, std::int32_t first, std::int32_t last,
                      bool hours, OutputFile& main, OutputFile* local);

}  // namespace flowpack
