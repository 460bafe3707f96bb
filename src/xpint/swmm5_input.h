#pragma once
// -swmm input: one series per node (total inflow), link (-links: flow) or
// subcatchment (-runoff: runoff) of a SWMM 5 results file (swmm5_out.h),
// named by the object's ID, on the file's own period dates in minutes from
// midnight of the first period's day; each series' peak is recorded for the
// current input argument. Values are written as stored, in the run's flow
// units. Like the XP reader, it opens, reads and closes its file itself.

#include "readers/reader.h"

namespace flowpack {

// The reader of the -swmm input kind: the file is run.path, what it gives
// is run.options.swmm_objects. Ends the run with an ERROR naming the file
// when it is not a results file, its run failed, it is damaged, or it holds
// nothing to convert. A run that did not finish has its complete periods
// converted; a WARNING says how many and sets the store's input_warning.
void read_swmm(ReaderRun& run);

}  // namespace flowpack
