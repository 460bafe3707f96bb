#pragma once
// The driver's main loop: for each input argument, every file it names is
// converted (output names formed, files opened, the reader of the input kind
// run, the time base derived, the writer of the output kind run), and after
// the argument's last file its peak summary is written.

#include <string>
#include <vector>

#include "store/hydrograph_store.h"
#include "store/run_options.h"

namespace flowpack {

// Converts every input. Returns the exit status the run ends with: 0, or 1
// when an argument matched no file.
int convert_inputs(const std::vector<std::string>& inputs, const RunOptions& options,
                   HydrographStore& store);

}  // namespace flowpack
