#pragma once
// WBNM result files (_Meta.out). Marker lines start with '#'; the reader
// takes storm k's hydrograph blocks and its peak summary:
//
//   #####START_STORM#1
//   #####START_HYDROGRAPHS_Outlet
//        Time    Rain  Rainperv    Qtop   Qbot   Qper   Qimp  Qinto_OS  Qout_OS  Stage
//         0.0    0.00    0.00     0.000  0.000  0.000  0.057     0.057    0.057  0.000
//   #####END_HYDROGRAPHS_Outlet
//
// A block's name is the marker line from column 24; each data line holds at
// least nine numbers: the time (1), the local flow as the sum of numbers 6
// and 7, and the total flow (9). Any other marker line ends a block, and is
// itself looked at as the start of the next block. The peak summary block
// skips six header lines; each record has its name in columns 1-12 and its
// peak as the eighth number after them. Storm k's part ends where storm k+1's
// begins: at its "#####START_STORM#k+1" or "#####START_RESULTS_STORM_k+1"
// marker line.
//
// Current model versions add simulations inside a storm and tags to the
// markers (wbnm_layout.h): a name ends where its "::" tag begins, a storm of
// simulations gives its first one (with a WARNING when there are more), and
// in a multi-storm run whose events are simulations (store
// wbnm_simulation_lines) event e is the simulation starting at line e.

#include <cstdint>
#include <string>
#include <vector>

#include "readers/reader.h"

namespace flowpack {

void read_wbnm(ReaderRun& run);

// Each storm's event name: the text between "ARI" and "Mins" of the line
// after its "#####START_STORM#k" marker. False when a storm is missing.
// was wbnmeventnames
bool wbnm_event_names(LineReader& lines, std::int32_t count, std::vector<std::string>& events);

// The storm list of a multi-storm run: the number of storms given by the
// line after the storm block marker, each storm with its event name,
// reported on the console. Ends the run when the file does not give them.
std::vector<StormExtent> list_wbnm_storms(LineReader& lines, std::string_view input_name,
                                          HydrographStore& store, MessageSink& messages);

}  // namespace flowpack
