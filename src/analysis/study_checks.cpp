/*
 * Writes the checks of a study's groups into the analysis, each as a StudyCheck with its printed
 * message and the name of the group it concerns, appended in the order found. add_group_checks
 * goes through the groups in their stored order and, for each, checks storm counts per duration,
 * repeated duration and pattern, missing peaks, single storms among ensembles, and critical
 * durations at the edge of those run. add_lost_storms reports storms whose files were not
 * converted, by the group that lacks them or alone when no group has them. add_study_checks
 * compares groups with each other; analyse_study calls it only when there are at least two groups.
 */
#include "analysis/study_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "analysis/aep_text.h"
#include "analysis/storm_duration.h"
#include "support/text.h"

namespace flowpack {

namespace {

using Checks = std::vector<StudyCheck>;

std::string storms_text(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " storm" : " storms");
}

std::string locations_text(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " location" : " locations");
}

// Names, up to a screenful, then how many more.
std::string location_list(const std::vector<std::string>& names) {
  // At most 20 names are listed: 23 names give the first 20, then " and 3 more".
  constexpr std::size_t k_shown = 20;
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < k_shown; ++i) {
    list += (i == 0 ? "" : ", ") + names[i];
  }
  if (names.size() > k_shown) {
    list += " and " + std::to_string(names.size() - k_shown) + " more";
  }
  return list;
}

// Each duration with another count of storms than the group's usual one:
// the count most durations have (on a tie the larger: a failed run is
// likelier than a duplicated one) is what the group was meant to hold.
void check_counts(const StudyGroup& group, Checks& checks) {
  // Storms are counted per duration, keyed by minutes; two storms share an entry only when their
  // minutes are exactly equal.
  std::map<double, std::size_t> counts;
  for (const Storm& storm : group.storms) {
    ++counts[storm.minutes];
  }
  std::map<std::size_t, std::size_t> how_often;
  // how_often maps a count of storms to how many durations have it: counts 60→10, 90→10, 120→9
  // give {9:1, 10:2}.
  for (const auto& [minutes, count] : counts) {
    ++how_often[count];
  }
  std::size_t usual = 0;
  std::size_t most = 0;
  // The map runs in ascending count and ">=" lets a later equal frequency replace the earlier, so
  // a tie goes to the larger count: {9:1, 10:1} makes 10 usual, and in {9:1, 10:2} 120 min is the
  // one reported.
  for (const auto& [count, often] : how_often) {
    if (often >= most) {
      usual = count;
      most = often;
    }
  }
  for (const auto& [minutes, count] : counts) {
    // A group with a single duration has nothing to compare against and is never reported.
    if (counts.size() > 1 && count != usual) {
      checks.push_back({StudyCheckKind::uneven_ensemble,
                        "Uneven ensemble in group " + group.name + ": " + minutes_text(minutes) +
                            " min has " + storms_text(count) + ", the group's other durations " +
                            std::to_string(usual),
                        group.name});
    }
  }
}

// A duration and pattern run twice.
void check_runs_once(const StudyGroup& group, const std::vector<StormName>& parts,
                     Checks& checks) {
  // Each (minutes, pattern) maps to its first storm, so a third run of the same pair gives another
  // check that also names that first storm.
  std::map<std::pair<double, long>, std::size_t> runs;
  const std::vector<Storm>& storms = group.storms;
  for (std::size_t s = 0; s < storms.size(); ++s) {
    // A storm whose name gave no pattern number cannot be found twice here.
    if (!parts[s].pattern) {
      continue;
    }
    auto [at, added] = runs.try_emplace({storms[s].minutes, *parts[s].pattern}, s);
    if (!added) {
      checks.push_back({StudyCheckKind::pattern_twice,
                        "Same duration and pattern twice in group " + group.name + ": " +
                            minutes_text(storms[s].minutes) + " min, pattern " +
                            std::to_string(*parts[s].pattern) + ", storms " +
                            storms[at->second].name + " and " + storms[s].name,
                        group.name});
    }
  }
}

// A storm without a peak where the rest of its group has one.
void check_peaks_complete(const StudyGroup& group, const std::vector<std::string>& ids,
                          Checks& checks) {
  // somewhere[k] is true where any storm of the group has a peak at location k; it grows to the
  // longest peaks vector, since storms may hold different numbers of cells.
  std::vector<bool> somewhere;
  for (const Storm& storm : group.storms) {
    somewhere.resize(std::max(somewhere.size(), storm.peaks.size()), false);
    for (std::size_t k = 0; k < storm.peaks.size(); ++k) {
      somewhere[k] = somewhere[k] || storm.peaks[k].file != 0;
    }
  }
  const auto locations =
      static_cast<std::size_t>(std::count(somewhere.begin(), somewhere.end(), true));
  for (const Storm& storm : group.storms) {
    std::size_t missing = 0;
    std::size_t first = 0;
    for (std::size_t k = 0; k < somewhere.size(); ++k) {
      // A location past the end of a storm's peaks counts as missing for it, as does a cell whose
      // file is 0.
      if (somewhere[k] && (k >= storm.peaks.size() || storm.peaks[k].file == 0)) {
        // Only the first missing location is kept, for the message; later ones just add to the
        // count.
        first = missing == 0 ? k : first;
        ++missing;
      }
    }
    if (missing > 0) {
      checks.push_back(
          {StudyCheckKind::missing_peaks,
           "Missing peaks in group " + group.name + ", " + minutes_text(storm.minutes) +
               " min: storm " + storm.name + " has no peak at " + std::to_string(missing) +
               " of the group's " + std::to_string(locations) + " locations, the first " +
               std::string(rtrim(first < ids.size() ? ids[first] : std::string())),
           group.name});
    }
  }
}

// True when no two storms share a duration; sorting puts equal minutes side by side for
// adjacent_find. An empty group counts as one per duration.
bool one_per_duration(const std::vector<Storm>& storms) {
  std::vector<double> minutes;
  for (const Storm& storm : storms) {
    minutes.push_back(storm.minutes);
  }
  std::sort(minutes.begin(), minutes.end());
  return std::adjacent_find(minutes.begin(), minutes.end()) == minutes.end();
}

// A critical duration at an edge of the durations run may not be the true
// one: guidance asks for durations beyond it to be run.
void check_edges(const StudyGroup& study, const std::vector<std::string>& ids, Checks& checks) {
  const std::vector<double> durations = group_durations(study.storms);
  // At most one check per edge kind, in the order only, shortest, longest, each listing all its
  // locations.
  for (DurationEdge edge : {DurationEdge::only, DurationEdge::shortest, DurationEdge::longest}) {
    std::vector<std::string> names;
    std::size_t found = 0;
    // found counts the locations with a critical result and is the "of N locations" in the
    // message; locations past the end of ids are not looked at.
    for (std::size_t k = 0; k < study.results.size() && k < ids.size(); ++k) {
      if (study.results[k].found) {
        ++found;
        if (edge_of(study.results[k], durations) == edge) {
          names.emplace_back(rtrim(ids[k]));
        }
      }
    }
    if (names.empty()) {
      continue;
    }
    // The only and shortest cases report the first of group_durations' values, the longest case
    // the last.
    const double minutes = edge == DurationEdge::longest ? durations.back() : durations.front();
    const std::string advice =
        edge == DurationEdge::only       ? "Run shorter and longer ones to test it."
        : edge == DurationEdge::shortest ? "A shorter duration may be critical: run shorter ones."
                                         : "A longer duration may be critical: run longer ones.";
    checks.push_back({StudyCheckKind::duration_edge,
                      "Critical duration is the " + std::string(edge_text(edge)) +
                          " duration run in group " + study.name + " (" + minutes_text(minutes) +
                          " min) at " + std::to_string(names.size()) + " of " +
                          locations_text(found) + ": " + location_list(names) + ". " + advice,
                      study.name});
  }
}

// A critical figure that falls from one AEP to the next rarer one of the same
// series, once per pair of groups with its locations.
void check_falling(const std::vector<StudyGroup>& groups, const std::vector<std::string>& ids,
                   Statistic statistic, Checks& checks) {
  const std::vector<FallingFigure> falling = falling_figures(groups);
  // The rarer/frequent pairs are kept once each, in the order first met, so every pair gives one
  // check naming all its locations.
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (const FallingFigure& f : falling) {
    if (std::find(pairs.begin(), pairs.end(), std::pair{f.rarer, f.frequent}) == pairs.end()) {
      pairs.emplace_back(f.rarer, f.frequent);
    }
  }
  for (const auto& [rarer, frequent] : pairs) {
    std::vector<std::string> names;
    for (const FallingFigure& f : falling) {
      if (f.rarer == rarer && f.frequent == frequent) {
        names.emplace_back(rtrim(ids[f.location]));
      }
    }
    const StudyGroup& r = groups[rarer];
    const StudyGroup& q = groups[frequent];
    checks.push_back({StudyCheckKind::falling_figure,
                      "Critical " + lowercase(statistic_name(statistic)) +
                          " falls as the AEP gets rarer: group " + r.name + " (" +
                          aep_text(r.aep_percent.value_or(0.0)) + "% AEP) is below " + q.name +
                          " (" + aep_text(q.aep_percent.value_or(0.0)) + "% AEP) at " +
                          locations_text(names.size()) + ": " + location_list(names),
                      r.name});
  }
}

// In a study, a group without an AEP cannot take its place among the others.
void check_aeps(const std::vector<StudyGroup>& groups, Checks& checks) {
  // Each group without an AEP gets its own check.
  for (const StudyGroup& group : groups) {
    if (!group.aep_percent) {
      checks.push_back({StudyCheckKind::no_aep,
                        "No AEP read from the names of group " + group.name +
                            ": it goes after the groups with one. Write the AEP as README.md's "
                            "\"AEPs in storm names\" shows, such as 1pc, 1%AEP, 0.5EY or 1in100",
                        group.name});
    }
  }
}

}  // namespace

void add_group_checks(StudyAnalysis& analysis, const std::vector<std::string>& ids,
                      const std::vector<std::vector<StormName>>& parts) {
  const std::vector<StudyGroup>& groups = analysis.groups;
  Checks& checks = analysis.checks;
  // Worked out over all groups before any check is written, so a group of single storms is
  // reported whether the groups with ensembles come before or after it.
  bool some_ensemble = false;
  for (const StudyGroup& group : groups) {
    some_ensemble = some_ensemble || !one_per_duration(group.storms);
  }
  // Checks go in per group: counts, repeated runs, missing peaks, single storms, then edges.
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const StudyGroup& group = groups[g];
    check_counts(group, checks);
    check_runs_once(group, parts[g], checks);
    check_peaks_complete(group, ids, checks);
    if (some_ensemble && one_per_duration(group.storms)) {
      checks.push_back({StudyCheckKind::single_storms,
                        "One storm per duration in group " + group.name +
                            " while other groups have ensembles: is a wildcard too narrow?",
                        group.name});
    }
    check_edges(group, ids, checks);
  }
}

void add_lost_storms(StudyAnalysis& analysis, const StudyInput& input) {
  // placed gathers every lost file that some group has reported, so the second loop can tell which
  // were reported.
  std::set<std::string> placed;
  for (const StudyGroup& group : analysis.groups) {
    if (group.lost_files.empty()) {
      continue;
    }
    placed.insert(group.lost_files.begin(), group.lost_files.end());
    analysis.checks.push_back({StudyCheckKind::lost_storms,
                               "Group " + group.name + " lacks " +
                                   storms_text(group.lost_files.size()) +
                                   " whose file was not converted: " +
                                   location_list(group.lost_files),
                               group.name});
  }
  for (const LostStudyStorm& storm : input.lost) {
    // A lost file no group holds gets a check of its own with an empty group name.
    if (placed.count(storm.file) == 0) {
      analysis.checks.push_back({StudyCheckKind::lost_storms,
                                 storm.file + " was not converted: no group of the study holds "
                                              "its storms",
                                 ""});
    }
  }
}

void add_study_checks(StudyAnalysis& analysis, const std::vector<std::string>& ids,
                      Statistic statistic) {
  // Falling figures come before the missing-AEP checks in the list.
  check_falling(analysis.groups, ids, statistic, analysis.checks);
  check_aeps(analysis.groups, analysis.checks);
}

}  // namespace flowpack
