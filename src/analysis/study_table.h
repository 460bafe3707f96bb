#pragma once
// The study table: every group's answer at every location in one long
// table (a row per location and group), so that it pivots in a spreadsheet
// and loads as it is into any data-frame tool; and the storms to run, the
// hydraulic-model runs that cover every location's critical case.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/critical_duration.h"
#include "store/result_table.h"
#include "support/hydrograph_chart.h"

namespace flowpack {

// One group of storms and its result at every location of the run.
struct StudyGroup {
  std::string name;                   // the group key
  std::optional<double> aep_percent;  // where the key states it
  std::vector<Storm> storms;
  // The output files the run wrote for each storm, storm by storm (may be
  // shorter than the storms when none are known).
  std::vector<std::vector<std::string>> storm_files;
  // Of each storm, where known: the input it was read from, and the pattern
  // number its name gives.
  std::vector<std::string> files;
  std::vector<std::optional<long>> patterns;
  std::vector<LocationCritical> results;  // location k at k-1
  // The inputs of storms the group lacks because they could not be
  // converted: its figures are those of the storms that remain.
  std::vector<std::string> lost_files;
  // Each storm's hydrographs as the pages draw them, in the order of their
  // location keys (empty where the run kept none); shared, as a group's
  // page is written from a copy of the group.
  std::shared_ptr<const std::vector<std::vector<LocationLine>>> hydrographs;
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

// The note of a group that lacks storms: "without 1 storm not converted
// (Q1p_60m_TP03_Meta.out)".
std::string lost_note(const StudyGroup& group);

// The groups in the study's order: by AEP from frequent to rare, then those
// without one by name.
std::vector<std::size_t> study_order(const std::vector<StudyGroup>& groups);

// The table as .csv text: "ID", "Group", "AEP (%)", "Critical duration
// (min)", "<statistic> peak", "Representative storm", "Representative
// peak", "Storms", "Critical at edge", "Note"; rows by location, within one
// in study order; a group without a peak at a location has no row there.
std::string study_table(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                        Statistic statistic = Statistic::median);

// The same table's cells; `units` are the peaks' flow units where the
// input states them.
ResultTable study_rows(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                       std::string_view units,
                       Statistic statistic = Statistic::median);

// The group's storms in the long form's order: by duration, then pattern
// (storms without one last), then run order.
std::vector<std::size_t> storms_in_peak_order(const StudyGroup& group);

// Every storm's peak at every location where it has one, in long form:
// "Storm", "Group", "AEP (%)", "Duration (min)", "Pattern", "ID", "Peak",
// "File"; blank where the name does not give the part. Rows by group in
// study order, then duration, pattern (storms without one last), location.
ResultTable peak_rows(const std::vector<std::string>& ids, const std::vector<StudyGroup>& groups,
                      std::string_view units);

// A storm that is some location's representative storm, and those
// locations (0-based, in location order).
struct StormToRun {
  std::size_t storm = 0;  // index in the group's storms
  std::vector<std::size_t> locations;
};

// The group's storms to run: each representative storm once, by duration,
// then in run order.
std::vector<StormToRun> storms_to_run(const StudyGroup& group);

// Every group's storms to run, in study order, as a table.
ResultTable storms_to_run_rows(const std::vector<std::string>& ids,
                               const std::vector<StudyGroup>& groups);

}  // namespace flowpack
