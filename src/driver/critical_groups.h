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

#include "driver/output_names.h"
#include "store/hydrograph_store.h"
#include "store/run_options.h"

namespace flowpack {

// One storm as the run met it: its name, its column of peaks and the output
// files the run wrote for it.
struct StormColumn {
  std::string name;
  std::vector<PeakCell> peaks;
  std::vector<std::string> outputs;  // the files the run wrote for it
  std::string file;                  // the input it was read from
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

struct CriticalRun {
  bool plain_number_is_minutes = false;  // WBNM storm lines count in minutes
  EnsembleStatistic statistic = EnsembleStatistic::median;
  bool workbook = false;               // -xlsx: the study's workbook too
  std::vector<std::string> arguments;  // the run's inputs, for the workbook
  std::vector<StormOrigin> origins;
  std::vector<GatheredStorm> storms;
};

// Notes an origin and its storms; `names_read` gives, storm by storm, the
// name to read the parts from.
void gather_storms(CriticalRun& run, StormOrigin origin, std::vector<StormColumn> storms,
                   const std::vector<std::string>& names_read);

// After the last argument: every group's table and page, with two or more
// groups the study table and page, every peak in long form
// (flowpack_peaks.csv) and, if asked for, the workbook. A storm whose name
// gives no duration, or two different ones, is named in a WARNING and its
// group's table is not written; an ensemble that does not add up is warned.
// The long form and the workbook are claimed in `written` like every
// output. Returns false when any of those was warned. What a reviewer checks
// first is warned too, without changing the status: a critical duration at
// the edge of the durations run, a critical figure that falls as the AEP
// gets rarer, and, in a study, a group without an AEP.
bool write_run_critical(const HydrographStore& store, CriticalRun& run, WrittenOutputs& written);

// The file name a group's table gets when it is not one origin's storms:
// the key (or "storms" when empty) with every character a file name cannot
// hold made "_", then "_critical", the extension and ".csv".
std::string group_table_name(std::string_view key, std::string_view extension);

}  // namespace flowpack
