#pragma once
// The simulations of a WBNM result file: where each begins, its tag, and the
// event it becomes in a multi-storm run (-mw). A design storm of the current
// model holds one simulation per duration and temporal pattern, so its
// simulations, not its storms, are the events an engineer compares.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/line_reader.h"
#include "support/messages.h"

namespace flowpack {

struct WbnmSimulation {
  std::int32_t storm = 0;  // number of the storm marker before it (0: none)
  long line = 0;           // its "#####START_SIMULATION" marker line
  std::string tag;
  std::int32_t hydrographs = 0;  // hydrograph blocks in it
};

struct WbnmStormMark {
  std::int32_t storm = 0;
  long line = 0;
};

struct WbnmLayout {
  std::vector<WbnmStormMark> storms;  // "#####START_STORM#k" markers
  std::vector<WbnmSimulation> simulations;
};

// Reads on from the current line to the end of the file and notes every storm
// marker and simulation. In a file that closes its blocks (a block ended by
// "#####END_HYDROGRAPHS_", or a tagged block), a hydrograph block or peak
// table that the end of the file cuts off ends the run with an ERROR.
WbnmLayout scan_wbnm_layout(LineReader& lines);

// The events of a multi-storm run over a file whose storms hold simulations:
// every simulation with hydrographs, named from its tag (see wbnm_layout.h;
// a tag of another kind is made safe for a file name), with the line of its
// marker. A simulation without hydrographs, a storm without simulations, and
// a design tag whose parts do not read are named in a WARNING (the first two
// give no event); false after any WARNING. A simulation without a tag ends
// the run with an ERROR.
bool wbnm_simulation_events(const WbnmLayout& layout, const LineReader& input,
                            std::string_view input_name, MessageSink& messages,
                            std::vector<std::string>& names, std::vector<long>& lines);

// The simulation markers from the current line to the end of the file.
std::int32_t count_simulations_to_end(LineReader& lines);

// "ERROR - ..." for a block from `first_line` that the end of the file cut
// off (the line read last), then the orderly end.
[[noreturn]] void wbnm_block_cut_off(const LineReader& lines, std::string_view block,
                                     long first_line);

}  // namespace flowpack
