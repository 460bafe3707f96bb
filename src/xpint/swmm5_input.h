#pragma once
// -swmm input: one series per node (total inflow), link (-links: flow) or
// subcatchment (-runoff: runoff) of a SWMM 5 results file (swmm5_out.h),
// named by the object's ID, on the file's own period dates in minutes from
// midnight of the first period's day; each series' peak is recorded for the
// current input argument. Values are written as stored, in the run's flow
// units. Like the XP reader, it opens, reads and closes its file itself.

#include <string>

#include "store/hydrograph_store.h"
#include "xpint/swmm5_out.h"

namespace flowpack {

// Ends the run with an ERROR naming the file when it is not a results file,
// its run failed, it is damaged, or it holds nothing to convert. Returns
// false when the run that wrote it did not finish: its complete periods
// were converted and a WARNING said how many.
bool read_swmm_input(const std::string& path, SwmmKind kind, HydrographStore& store);

}  // namespace flowpack
