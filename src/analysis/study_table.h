#pragma once
// The study table: every group's answer at every location in one long
// table (a row per location and group), so that it pivots in a spreadsheet
// and loads as it is into any data-frame tool; and the storms to run, the
// hydraulic-model runs that cover every location's critical case.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/critical_duration.h"

namespace flowpack {

// One group of storms and its result at every location of the run.
struct StudyGroup {
  std::string name;                   // the group key
  std::optional<double> aep_percent;  // where the key states it
  std::vector<Storm> storms;
  // The output files the run wrote for each storm, storm by storm (may be
  // shorter than the storms when none are known).
  std::vector<std::vector<std::string>> storm_files;
  std::vector<LocationCritical> results;  // location k at k-1
};

// A location whose critical figure in group `rarer` is below that in group
// `frequent`, the next more frequent AEP of the same series: keys that
// differ only in the AEP they state. A figure should grow as the AEP gets
// rarer; where it falls, a duration or a pattern may be missing.
struct FallingFigure {
  std::size_t location = 0;
  std::size_t rarer = 0;     // index in the groups
  std::size_t frequent = 0;  // index in the groups
};

// Every falling figure of the study, by location, then in study order.
std::vector<FallingFigure> falling_figures(const std::vector<StudyGroup>& groups);

// The note the study table and page give a falling figure: "below 5% AEP
// (Q5p_Meta)".
std::string falling_note(const StudyGroup& frequent);

// The groups in the study's order: by AEP from frequent to rare, then those
// without one by name.
std::vector<std::size_t> study_order(const std::vector<StudyGroup>& groups);

// The table as .csv text: "ID", "Group", "AEP (%)", "Critical duration
// (min)", "<statistic> peak", "Representative storm", "Representative
// peak", "Storms", "Critical at edge", "Note"; rows by location, within one
// in study order; a group without a peak at a location has no row there.
std::string study_table(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                        EnsembleStatistic statistic = EnsembleStatistic::median);

// A storm that is some location's representative storm, and those
// locations (0-based, in location order).
struct StormToRun {
  std::size_t storm = 0;  // index in the group's storms
  std::vector<std::size_t> locations;
};

// The group's storms to run: each representative storm once, by duration,
// then in run order.
std::vector<StormToRun> storms_to_run(const StudyGroup& group);

}  // namespace flowpack
