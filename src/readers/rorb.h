#pragma once
// RORB result files (.out). Everything before the line holding "Hydrograph
// summary" is passed over; the table starts at the first header line after
// it that holds "Hyd001" (or "Hyd0001"):
//
//    Hydrograph summary
//       Inc    Time    Hyd001    Hyd002
//         1    0.00    0.0000    2.0000
//         2    0.25    0.1250    2.4000
//
// Wide tables come in column blocks, each with its own header line (any line
// holding "Hyd") above its data lines. A data line is the step number, the
// time in hours and one flow per hydrograph of the block; the number of
// hydrographs is taken from the first data line. The data lines end at the
// first line that is blank or does not start like a number; that line may
// itself be the next block's header. The time column is too coarse to build
// an axis from, so the run gives the increment with -dt.

#include "readers/reader.h"

namespace flowpack {

void read_rorb(ReaderRun& run);

}  // namespace flowpack
