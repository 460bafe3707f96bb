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
  std::int64_t offset = 0;       // where its marker line begins in the file, in bytes
};

struct WbnmStormMark {
  std::int32_t storm = 0;
  long line = 0;
};

// How a file ends, as far as a reading has seen it: whether it is a meta
// file whose closing line ends it, and where the reading met its end.
struct WbnmFileEnd {
  bool meta_file = false;  // it opens with "#####START_META_FILE"
  bool closed = false;     // its last line that is not blank is "#####END_META_FILE"
  long last_line = 0;      // the number of its last line
  std::int32_t simulations = 0;  // simulation markers met
  std::string last_tag;          // the tag of the last one
};

struct WbnmLayout {
  std::vector<WbnmStormMark> storms;  // "#####START_STORM#k" markers
  std::vector<WbnmSimulation> simulations;
  WbnmFileEnd end;
};

// Reads on from the current line to the end of the file and notes every storm
// marker and simulation, and how the file ends (all but whether it opens as a
// meta file, which only a reading from its first line can tell). In a file that closes its blocks (a block ended by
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

// Whether the file, of which nothing is read yet, opens with
// "#####START_META_FILE"; its first line is left to be read again.
bool opens_as_meta_file(LineReader& lines);

// Reads on from the current line to the end of the file, adding the
// simulations and storms met to `end` and noting how the file ends. When the
// file has no lines left, the line read last tells whether it was closed.
void scan_to_file_end(LineReader& lines, WbnmFileEnd& end);

// A meta file without its closing line gets a WARNING naming the line where
// it ends and the simulation it ends in. True when it did.
bool warn_if_cut_short(std::string_view input_name, const WbnmFileEnd& end,
                       MessageSink& messages);

// "ERROR - ..." for a block from `first_line` that the end of the file cut
// off (the line read last), then the orderly end.
[[noreturn]] void wbnm_block_cut_off(const LineReader& lines, std::string_view block,
                                     long first_line);

}  // namespace flowpack
