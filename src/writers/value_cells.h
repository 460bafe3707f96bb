#pragma once
// The value cells of one output row, shared by the .ts1 and .csv writers:
// "," and the value as F12.3 where the series has a value at the step, ","
// and 12 blanks elsewhere; the local values go to the local file alongside.

#include <cstdint>

#include "driver/hydrograph_store.h"
#include "support/output_file.h"

namespace flowpack {

void write_value_cells(const HydrographStore& store, std::int32_t p, std::int32_t first,
                       std::int32_t last, OutputFile& main, OutputFile* local);

}  // namespace flowpack
