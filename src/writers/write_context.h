#pragma once
// What a series writer is handed for one output.

#include <string_view>

#include "driver/hydrograph_store.h"
#include "driver/run_options.h"

namespace flowpack {

struct WriteContext {
  const HydrographStore& store;
  const RunOptions& options;
  std::string_view input_name;  // the matched input file name
  int main_unit = 0;
  int local_unit = 0;  // WBNM local hydrographs; 0 for other inputs
};

// The value a series has at output step p: its first value belongs at its
// first step JS, so a series that starts later than the axis keeps its own
// first value there.
inline float value_at_step(const Series& series, std::int32_t p) {
  return series.value(p - series.js + 1);
}
inline float local_at_step(const Series& series, std::int32_t p) {
  return series.local(p - series.js + 1);
}

}  // namespace flowpack
