#pragma once
// The common time axis of one output: its start, end, increment and number
// of steps, the zero-flow padding of -s0/-e0, and the placing of every
// series on the axis. All arithmetic is in 4-byte reals, as the axis of the
// files the readers write has always been computed.

#include "store/hydrograph_store.h"
#include "store/run_options.h"
#include "store/time_axis.h"
#include "support/messages.h"

namespace flowpack {

// Derives the axis, reports it to `messages`, pads the series and, where
// the caller lays every series on the one axis (`on_common_axis`: the .ts1
// and .csv tables, a library frame), places each on its steps. Throws an InputError (naming no file: the caller knows it) when no axis can
// be formed, a LimitError when it is longer than the value tables.
void derive_time_base(HydrographStore& store, const RunOptions& options, bool on_common_axis,
                      MessageSink& messages);

}  // namespace flowpack
