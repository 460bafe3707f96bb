#pragma once
// What a series writer is handed for one output.

#include <string_view>

#include "store/hydrograph_store.h"
#include "store/run_options.h"

namespace flowpack {

struct WriteContext {
  const HydrographStore& store;
  const RunOptions& options;
  std::string_view input_name;  // the matched input file name
  int main_unit = 0;
  int local_unit = 0;  // WBNM local hydrographs; 0 for other inputs
};

}  // namespace flowpack
