#pragma once
// The run's record of peaks: every location the run's files hold, in order
// of first appearance, a column of peaks per input argument, the files'
// numbers and name parts, and the flow units stated. Each file is read into
// peaks of its own (store/file_peaks.h), on the main thread or a worker,
// and put in here in file order.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/file_peaks.h"
#include "writers/peak_summary.h"

namespace flowpack {

struct RunPeaks {
  std::vector<std::string> locations;
  std::unordered_map<std::string, std::int32_t> index;  // key -> k (1-based)
  // argument_columns[a-1][k-1]: the peaks of argument a.
  std::vector<std::vector<PeakCell>> argument_columns;
  // Converted files so far and the file-name part of each.
  std::int32_t file_count = 0;
  std::vector<std::string> file_parts;
  FlowUnits flow_units;
};

// What a file's storms give in the run's numbering of locations: a column
// per storm (a multi-storm file's events), or the file's own peaks.
struct FileColumns {
  std::vector<std::vector<PeakCell>> storms;
};

// Where a file read among the run's files may add locations before the
// limit: beside the run's own.
LocationRoom room_in(const RunPeaks& run);

// Puts file number `file_number`'s peaks into the run: its locations in
// their order (new ones after the run's), its flow units, and each storm's
// offers replayed exactly as if offered straight to the run's cells: its
// one storm onto argument `argument`'s column (0: none), or with `events`
// each storm onto a column of its own in `columns.storms`. Without events,
// `columns.storms` gets the file's own peaks (one column). Returns false,
// changing nothing, when the run's locations would pass the limit: the file
// must be read again among the run's files (room_in).
bool merge_file_peaks(RunPeaks& run, const FilePeaks& file, std::int32_t argument,
                      std::int32_t file_number, bool events, FileColumns& columns);

// What the run held before a file's peaks were put in, so that a file that
// fails after it leaves nothing: no location it added, no units it stated.
struct RunPeaksMark {
  std::size_t locations = 0;
  FlowUnits flow_units;
};
RunPeaksMark mark_run_peaks(const RunPeaks& run);
void return_to_mark(RunPeaks& run, const RunPeaksMark& mark);

// The table an argument's or a file's summary is written from.
PeakTable argument_table(const RunPeaks& run);
PeakTable event_table(const RunPeaks& run, const std::vector<std::vector<PeakCell>>& events);

}  // namespace flowpack
