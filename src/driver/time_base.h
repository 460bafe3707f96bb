#pragma once
// The common time axis of one output: its start, end, increment and number
// of steps, the zero-flow padding of -s0/-e0, and the placing of every
// series on the axis. All arithmetic is in 4-byte reals, as the axis of the
// files the readers write has always been computed.

#include "store/hydrograph_store.h"
#include "store/run_options.h"
#include "store/time_axis.h"

namespace flowpack {

// Derives the axis, reports it, pads and places the series. Ends the run
// when no axis can be formed.
void derive_time_base(HydrographStore& store, const RunOptions& options);

}  // namespace flowpack
