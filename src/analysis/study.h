#pragma once
// A flood study worked out once: the storms put into groups by the key their
// names leave once duration and pattern are taken out, each group's critical
// duration at every location, the rows of each group's table, the study's
// order, and the checks a reviewer makes first, as records with the words
// the program prints. The program's tables, pages and workbook and the
// library's callers are all views of this result: none of them regroups,
// re-sorts or recomputes a figure.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/critical_duration.h"
#include "analysis/study_table.h"
#include "flowpack/study_check.h"
#include "store/hydrograph_store.h"

namespace flowpack {

// One storm of the study, in the order it was met.
struct StudyStorm {
  std::string name;       // as the tables name it
  std::string name_read;  // the name its duration, pattern and AEP are read from
  std::vector<PeakCell> peaks;       // cell k for location k
  std::vector<std::string> outputs;  // the files written for it, where any
  std::string file;                  // the input it was read from
  std::size_t source = 0;            // index in the study's sources
  // Read from a file of several simulations as its first only, which the
  // reader has warned of: its name giving no duration follows from that and
  // is not warned again.
  bool simulations_left_out = false;
  // Its hydrographs, thinned for the pages, by location key; empty where
  // the run kept none.
  std::vector<LocationLine> hydrographs;
};

// A storm whose file could not be converted (the run went on past it): its
// group is told that it lacks it.
struct LostStudyStorm {
  std::string file;
  std::string name_read;  // the name its duration, pattern and AEP are read from
};

// Where a set of storms came from: the files of one argument, or one
// multi-storm file.
struct StudySource {
  // A multi-storm file's name without folder and extension: its storms are
  // grouped within the file only, under keys that start with it; "" for
  // storms that are files of their own.
  std::string file_key;
  // The table a group of exactly this source's storms has always been given
  // (named in the warning when its storms are left out); "" for none.
  std::string table_name;
  std::string extension;  // of its storms' files, for a group's own table name
};

struct StudyInput {
  std::vector<std::string> locations;  // every location, cell k of the peaks
  std::vector<StudySource> sources;
  std::vector<StudyStorm> storms;
  std::vector<LostStudyStorm> lost;  // in run order
  bool plain_number_is_minutes = false;  // WBNM storm lines count in minutes
  Statistic statistic = Statistic::median;
};

// Checks of the storms' names, made before any group is formed: the program
// warns of them before its tables.
bool names_check(StudyCheckKind kind);

// Checks that mean the study does not add up (the run ends with status 1),
// as against those that only ask the reviewer to look.
bool fails_study(StudyCheckKind kind);

// A group's own table: its name and the rows it (and the group's page and
// sheet) shows.
struct GroupTable {
  std::string table_name;
  // The source whose storms are exactly the group's, where there is one.
  std::optional<std::size_t> sole_source;
  // The locations the group's table lists: those its storms hold.
  std::vector<std::size_t> table_locations;
  CriticalTable table;
};

struct StudyAnalysis {
  // The groups, in order of their first storm: storms and results at every
  // location; and each one's table.
  std::vector<StudyGroup> groups;
  std::vector<GroupTable> tables;
  std::vector<std::size_t> order;     // the groups in the study's order
  std::vector<StudyCheck> checks;     // in the order the program warns them
  std::vector<std::string> unreadable_storms;  // left out: no single duration read
};

// The whole analysis. The storms' peaks are moved into the groups.
StudyAnalysis analyse_study(StudyInput input);

// The group as its own table and page show it: its results at the table's
// locations only, and those locations' names.
StudyGroup table_group(const StudyGroup& group, const GroupTable& table);
std::vector<std::string> table_ids(const GroupTable& table,
                                   const std::vector<std::string>& locations);

// The file name a group's table gets when it is not one source's storms:
// the key (or "storms" when empty) with every character a file name cannot
// hold made "_", then "_critical", the extension and ".csv".
std::string group_table_name(std::string_view key, std::string_view extension);

}  // namespace flowpack
