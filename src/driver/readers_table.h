#pragma once
// The input kinds: one row each, naming the switch that selects the kind,
// the reader that fills the store, and what the driver must know of its
// outputs and storms. Adding an input kind is a row here and a reader file.

#include <string_view>

#include "readers/reader.h"
#include "store/run_options.h"

namespace flowpack {

// How a multi-storm run finds a file's storms; an input kind without a storm
// list holds one storm per file.
struct StormHooks {
  StormListFunction list = nullptr;
  // The event names come from the run's event file, one per storm, rather
  // than from the storm list.
  bool names_from_event_file = false;
  StormReportFunction report = nullptr;  // after the events are named; may be null
};

struct InputKind {
  InputFormat format;
  std::string_view switch_name;  // without its '-'
  std::string_view reads;        // what the kind's files are, for people
  ReaderFunction read;
  // False: the reader opens its (binary) file by path itself; true: the
  // driver opens the file and hands the reader its lines.
  bool line_input = true;
  // Two outputs per storm, one of total and one of local flows.
  bool total_and_local = false;
  StormHooks storms = {};
  // Each input argument gets a summary of its files' peaks; false where the
  // series are not hydrographs and carry no peaks.
  bool peak_summary = true;
};

// The row of the input kind.
const InputKind& input_kind(InputFormat format);

}  // namespace flowpack
