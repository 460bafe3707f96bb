#pragma once
// -xp input: every node of an XP-SWMM interface or external file (layouts in
// xp_layout.h, steps in xp_steps.h) becomes one series of the store, named by
// its node name, with the file's step times in minutes from midnight of the
// first step's day, and each series' peak is recorded for the current input
// argument. The XP reader opens, reads and closes the file itself; it is not
// opened on a unit.

#include <string>
#include <string_view>

#include "readers/reader.h"
#include "store/hydrograph_store.h"

namespace flowpack {

// Throws an InputError when the file gives no time step, a LimitError when it
// has more nodes or steps than the store holds; `name` is the file as given
// (with its folder), for the message. `threads` as read_xp_series takes them.
void read_xp_input(const std::string& path, HydrographStore& store, std::string_view name,
                   MessageSink& messages, int threads = 1);

// The same as the reader of the -xp input kind: the file is run.path.
void read_xp(ReaderRun& run);

}  // namespace flowpack
