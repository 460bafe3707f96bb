#pragma once
// Multi-storm runs (-mw, -mr): every storm of a file goes to an output of its
// own, named after the storm's event name, and the file gets a peak summary
// with one column per storm.

#include <string>
#include <vector>

#include "library/readers_table.h"
#include "store/hydrograph_store.h"
#include "store/run_options.h"
#include "support/file_search.h"
#include "writers/peak_summary.h"

namespace flowpack {

// The output names of one input file: one entry per output (per storm in a
// multi-storm run); `local` is used by inputs of total and local flows only.
struct FileOutputs {
  std::vector<std::string> main;
  std::vector<std::string> local;
  std::vector<std::string> events;
  // The storms of a multi-storm run, storm k at k-1, as the storm list found them.
  std::vector<StormExtent> storms;
  // With -page, the page of the file's hydrographs; empty without.
  std::string page;
};

// Lists the storms of the file (into `storms`) and gets their event names
// (into `events`). Ends the run when the input kind holds no storms to list.
FileOutputs prepare_events(const FoundFile& found, const RunOptions& options, const InputKind& kind,
                           HydrographStore& store);

// Forms the output names of every storm from its event name, refusing a name
// that would not make a file of its own in the output folder.
void name_event_outputs(const FoundFile& found, const RunOptions& options, const InputKind& kind,
                        FileOutputs& outputs);

// Writes the file's per-storm peak summary from its storms' columns.
void end_events(const FoundFile& found, const RunOptions& options, const PeakTable& storms,
                const FileOutputs& outputs);

}  // namespace flowpack
