#pragma once
// The driver's side of -crit: the storms of the whole run (the events of
// multi-storm files, or the files of the arguments), gathered as the run
// meets them, then grouped by the key their names leave once duration and
// pattern are taken out, so that one design event's runs are compared only
// with each other, however the shell split the arguments. Every group gets
// its table and page; a run of two groups or more also gets the study table
// and page.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/study.h"
#include "driver/output_names.h"
#include "driver/run_peaks.h"
#include "store/run_options.h"
#include "writers/page_writer.h"

namespace flowpack {

// One storm as the run met it: its name, its column of peaks and the output
// files the run wrote for it.
struct StormColumn {
  std::string name;
  std::vector<PeakCell> peaks;
  std::vector<std::string> outputs;  // the files the run wrote for it
  std::string file;                  // the input it was read from
  // Read from a file of several simulations without -mw: its first only,
  // under the file's name, which the reader has warned of.
  bool simulations_left_out = false;
  // Its hydrographs, thinned for the pages, by location key.
  std::vector<LocationLine> hydrographs;
};

// Where a set of storms came from: one argument of files, or one
// multi-storm file. A group that is exactly one origin's storms keeps the
// table name the origin has always given it.
struct StormOrigin {
  std::string table_name;  // "Q100_critical.tot.csv"
  std::string title;       // the argument or the file, for the page
  std::string extension;   // of the storms' files, for a group's own table name
  // A multi-storm file's name without folder or extension: its events are
  // grouped within the file only, under keys that start with it.
  std::string file_key;
  std::string folder;           // of its files as the command line named it; "" for none
};

// The folder part of a path as written ("runs" of "runs/Q1p.out"), or "".
std::string folder_part(std::string_view path);

struct GatheredStorm {
  StormColumn column;
  std::string name_read;  // the name its parts are read from (no folder, no extension)
  std::size_t origin = 0;
};

// A storm whose file could not be converted (-keep): its group is told
// that it lacks it.
struct LostStorm {
  std::string file;
  std::string name_read;  // the name its parts are read from
};

struct CriticalRun {
  bool plain_number_is_minutes = false;  // WBNM storm lines count in minutes
  Statistic statistic = Statistic::median;
  bool workbook = false;               // -xlsx: the study's workbook too
  std::vector<std::string> arguments;  // the run's command line, for the workbook
  std::vector<StormOrigin> origins;
  std::vector<GatheredStorm> storms;
  std::vector<LostStorm> lost;
  // The storms of the file being converted, as written, until they are
  // gathered.
  std::vector<PageStorm> file_hydrographs;
};

// Notes an origin and its storms; `names_read` gives, storm by storm, the
// name to read the parts from.
void gather_storms(CriticalRun& run, StormOrigin origin, std::vector<StormColumn> storms,
                   const std::vector<std::string>& names_read);

// Notes storms that could not be converted, in run order.
void note_lost_storms(CriticalRun& run, std::vector<LostStorm> lost);

// The hand-over from the storms the run gathered, with their peaks, to the
// study's analysis: their columns are moved out of `run`.
StudyInput study_input(const RunPeaks& peaks, CriticalRun& run);

// After the last argument: the storms' names checked, every group's table
// and page, with two or more groups the study table and page, every peak in
// long form (flowpack_peaks.csv) and, if asked for, the workbook; the
// study's checks warned, the names' before the tables, the rest after. A
// group of storms whose duration cannot be told is not written. The long
// form and the workbook are claimed in `written` like every output. Returns
// false when a check that fails the study was warned, or an output could
// not be written; an edge, a falling figure or a group without an AEP is
// warned without changing the status.
bool write_run_critical(const RunPeaks& peaks, CriticalRun& run, WrittenOutputs& written);

}  // namespace flowpack
