#pragma once
// flowpack as a library: the readers of every input kind in memory, and the
// critical-duration analysis of a set of storms, with faults as values.
//
// Nothing here prints, waits, ends the process or touches state shared
// between calls: several threads may call it at once on different files.
// A fault comes back as an InputError (a file that cannot be read as its
// kind) or a LimitError (more than a table of the kind holds), each carrying
// the message the program prints for it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flowpack/date_time.h"
#include "flowpack/errors.h"
#include "flowpack/file_kind.h"
#include "flowpack/statistic.h"
#include "flowpack/study_check.h"

namespace flowpack {

struct ReadOptions {
  // detect: WBNM by its markers, XP and SWMM 5 by their binary headers;
  // every other kind must be given.
  FileKind kind = FileKind::detect;
  // RORB: minutes between values (the program's -dt); required for RORB.
  double rorb_step_minutes = 0.0;
  // URBS: rows carry dates (the program's -date).
  bool urbs_dates = false;
  SwmmObjectKind swmm_objects = SwmmObjectKind::nodes;
  // SWMM 5: the variable by the name the program's -var takes ("depth",
  // "TSS"), in any letter case; empty for the objects' flow (every
  // variable of the system). A name the file does not hold is an
  // InputError listing the names it does.
  std::string swmm_variable;
  // WBNM files of several storms or simulations: every storm (true, the
  // program's -mw) or the first alone, as a plain conversion takes it.
  bool all_storms = true;
  // RAFTS: a file of event names, one per storm, reads every storm of the
  // file (the program's -mr); empty for a single-storm read.
  std::string event_names_file;
  // Threads a large file is parsed on, where its layout lets it be cut into
  // parts (WBNM hydrograph blocks): 0 for every hardware thread, 1 to parse
  // on the calling thread alone (what a caller running its own pool of
  // reads wants). The results are the same whatever the number.
  int threads = 0;
};

// A WARNING the reader raised: the message as printed (without "WARNING - "
// and line breaks), the file, and the line where the reader knows it (0
// otherwise).
struct Warning {
  std::string message;
  std::string file;
  long line = 0;
};

// One location's series on its storm's time axis. Values are NaN at the
// steps the series does not cover, where the program's tables leave the
// cell blank.
struct LocationSeries {
  // The location's name without the blanks some models pad it with, as the
  // peaks name it.
  std::string location;
  std::vector<float> values;
  // Local (sub-area) flows on the same steps, where the model gives them;
  // empty otherwise.
  std::vector<float> local_values;
};

// A location's peak as the program's peak summary takes it: from the
// model's own peak table where the file has one, otherwise the largest
// value of its series.
struct LocationPeak {
  std::string location;
  float peak = 0.0f;
};

struct StormResults {
  // The storm's name: the event name of a multi-storm file, the file's name
  // (without folder and extension) for a single storm.
  std::string name;
  // Times of the steps, in minutes, as the program writes them.
  std::vector<float> times;
  // The date and time that minute 0 of `times` stands for, where the file
  // states real dates: SWMM 5 results (midnight of the first reported
  // period's day), URBS results read with dates (the first row's date) and
  // XP files whose steps are dated with a four-digit year (midnight of the
  // first step's day). Unset for the other kinds, whose times are minutes
  // from the storm's start.
  std::optional<DateTime> time_zero;
  std::vector<LocationSeries> series;
  std::vector<LocationPeak> peaks;
};

struct Results {
  std::string file;
  FileKind kind = FileKind::detect;  // the kind read (never detect)
  std::string flow_units;  // as the file states them ("m3/s", "CMS"); empty if not
  // What the values are, with their unit, where they are not the flows the
  // kind always gives ("node depth (m)"); empty for flows.
  std::string values_label;
  std::vector<StormResults> storms;
  std::vector<Warning> warnings;
};

// Reads every storm of the file. Throws InputError, LimitError or FileError.
Results read_results(const std::string& path, const ReadOptions& options = {});

// The kind a file's own markers or header say, or FileKind::detect when
// they say none.
FileKind detect_kind(const std::string& path);

// The name of a kind as its switch spells it ("wbnm", "swmm", ...), and back
// (detect when the name is none of them).
std::string kind_name(FileKind kind);
FileKind kind_from_name(const std::string& name);

// ---- Critical storm duration -------------------------------------------

// One storm's peaks, as read_results gives them or as the caller has them.
struct StormPeaks {
  std::string name;  // the name its duration, pattern and AEP are read from
  std::string file;  // where it came from, for the long form
  std::vector<LocationPeak> peaks;
  // The storms of one multi-storm file are grouped within that file only,
  // under keys that start with this (the file's name without folder and
  // extension); empty for a storm that is a file of its own.
  std::string origin;
};

// The storms of a file read, as the program's -crit run takes them.
std::vector<StormPeaks> storm_peaks(const Results& results);

// A storm's peak at one location, with the parts read from the storm's name
// (NaN or empty where a part was not read).
struct PeakRow {
  std::string storm;
  std::string group;
  double aep_percent = 0.0;  // NaN when not read
  double duration_minutes = 0.0;
  std::string pattern;
  std::string location;
  float peak = 0.0f;
  std::string file;
};

// One duration's ensemble at a location, as the group's table shows it.
struct DurationFigures {
  double minutes = 0.0;
  bool present = false;  // false: no storm of the duration has a peak here
  double figure = 0.0;   // by the statistic chosen
  double least = 0.0;
  double most = 0.0;
  std::int32_t storms = 0;
};

// One row of a group's critical table, or of the study table. Figures and
// peaks are as the program's tables print them (three decimals).
struct CriticalRow {
  std::string group;
  double aep_percent = 0.0;  // NaN when the group's names give none
  std::string location;
  bool found = false;        // false: no storm of the group has a peak here
  double critical_minutes = 0.0;
  double figure = 0.0;  // the critical duration's figure by the statistic chosen
  std::string representative_storm;
  double representative_peak = 0.0;
  std::int32_t storms = 0;  // storms of the group with a peak there
  // "shortest", "longest" or "only" where the critical duration is at the
  // edge of the durations run, "" inside.
  std::string edge;
  // Where the figure falls below that of the next more frequent AEP of the
  // same series: "below 5% AEP (Q5p_Meta)"; "" otherwise.
  std::string note;
  std::vector<DurationFigures> durations;  // every duration of the group, ascending
};

struct CriticalGroup {
  std::string name;
  double aep_percent = 0.0;        // NaN when its names give none
  std::vector<double> durations;   // ascending
  std::vector<CriticalRow> table;  // the rows of the group's own table
};

struct CriticalResults {
  std::vector<PeakRow> peaks;  // long form, groups in study order, then duration, pattern, location
  std::vector<CriticalGroup> groups;   // in order of their first storm
  std::vector<std::size_t> study_order;  // the groups from frequent AEP to rare
  // The study table: by location, within one the groups in study order;
  // only where a group has a peak.
  std::vector<CriticalRow> study;
  std::vector<StudyCheck> checks;  // in the order the program warns them
  // Storms whose names give no duration (or two): left out of every group,
  // with the other storms of their source.
  std::vector<std::string> unreadable_storms;
};

// Groups the storms by the key their names leave once duration and pattern
// are taken out, and gives every group's critical duration per location by
// the program's -crit rule, with its checks, as the program's -crit run of
// the same files as one argument. `minutes_by_default`: a bare number in a
// name is minutes (WBNM storm names), not hours.
CriticalResults critical_durations(const std::vector<StormPeaks>& storms,
                                   bool minutes_by_default = false,
                                   Statistic statistic = Statistic::median);

// The names the program and the library give the options: a statistic as
// the Python module names it ("median", "upper_median", "mean"), a SWMM 5
// object kind ("nodes", "links", "subcatchments", "system"), and the
// program's version ("1.0.0").
std::string statistic_option_name(Statistic statistic);
std::string swmm_objects_name(SwmmObjectKind objects);
std::string version();

}  // namespace flowpack
