#pragma once
// What a series writer is handed for one output.

#include <cstdint>
#include <string_view>

#include "store/hydrograph_store.h"
#include "store/run_options.h"

namespace flowpack {

struct WriteContext {
  const HydrographStore& store;
  const WriterOptions& options;
  std::string_view input_name;  // the matched input file name
  int main_unit = 0;
  int local_unit = 0;  // WBNM local hydrographs; 0 for other inputs
  // The block of columns to write (1-based), for a format that writes its
  // series in blocks one below the other; 1 for the others.
  std::int32_t block = 1;
};

}  // namespace flowpack
