// critical_durations: the storms put into groups by the keys their names
// leave once duration and pattern are taken out, and each group's critical
// duration per location by the rule of analysis/critical_duration, the one
// the program's -crit tables use.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/critical_duration.h"
#include "analysis/storm_name.h"
#include "flowpack/flowpack.h"
#include "support/file_names.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr double k_not_read = std::numeric_limits<double>::quiet_NaN();

// Every location of the storms, in the order they are first met; names
// compare as the program compares them.
struct Locations {
  std::vector<std::string> names;
  std::unordered_map<std::string, std::size_t> index;

  std::size_t of(const std::string& name) {
    auto [at, added] = index.try_emplace(same_text_key(name), names.size());
    if (added) {
      names.push_back(name);
    }
    return at->second;
  }
};

struct StormGroup {
  std::string key;
  std::vector<std::size_t> members;  // indexes into the storms, in their order
  std::vector<StormName> parts;
};

std::string group_key(const StormPeaks& storm, const StormName& parts) {
  if (storm.origin.empty()) {
    return parts.key;
  }
  return parts.key.empty() ? storm.origin : storm.origin + "_" + parts.key;
}

// A storm's column of peaks, cell k for location k.
std::vector<PeakCell> peak_column(const StormPeaks& storm, Locations& locations) {
  std::vector<PeakCell> cells;
  for (const LocationPeak& peak : storm.peaks) {
    const std::size_t k = locations.of(peak.location);
    if (cells.size() <= k) {
      cells.resize(k + 1);
    }
    cells[k] = PeakCell{peak.peak, 1};
  }
  return cells;
}

void add_peak_rows(const StormGroup& group, double aep, const std::vector<StormPeaks>& storms,
                   CriticalResults& results) {
  std::vector<std::size_t> order(group.members.size());
  for (std::size_t m = 0; m < order.size(); ++m) {
    order[m] = m;
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const StormName& x = group.parts[a];
    const StormName& y = group.parts[b];
    if (x.duration.minutes != y.duration.minutes) {
      return x.duration.minutes < y.duration.minutes;
    }
    return x.pattern.value_or(0) < y.pattern.value_or(0);
  });
  for (std::size_t m : order) {
    const StormPeaks& storm = storms[group.members[m]];
    const StormName& parts = group.parts[m];
    for (const LocationPeak& peak : storm.peaks) {
      results.peaks.push_back(PeakRow{storm.name, group.key, aep, parts.duration.minutes,
                                      parts.pattern ? std::to_string(*parts.pattern) : "",
                                      peak.location, peak.peak, storm.file});
    }
  }
}

void add_critical_rows(const StormGroup& group, double aep, const std::vector<StormPeaks>& storms,
                       EnsembleStatistic statistic, Locations& locations,
                       CriticalResults& results) {
  std::vector<Storm> members;
  for (std::size_t m = 0; m < group.members.size(); ++m) {
    const StormPeaks& storm = storms[group.members[m]];
    members.push_back(
        Storm{storm.name, group.parts[m].duration.minutes, peak_column(storm, locations)});
  }
  const std::vector<LocationCritical> found =
      critical_of_group(members, static_cast<std::int32_t>(locations.names.size()), statistic);
  for (std::size_t k = 0; k < found.size(); ++k) {
    const LocationCritical& at = found[k];
    if (!at.found) {
      continue;
    }
    const Member& representative = at.members[at.representative];
    results.critical.push_back(CriticalRow{
        group.key, aep, locations.names[k], at.critical_minutes, at.figure,
        members[representative.storm].name, representative.peak,
        static_cast<std::int32_t>(at.members.size())});
  }
}

}  // namespace

std::vector<StormPeaks> storm_peaks(const Results& results) {
  std::vector<StormPeaks> storms;
  const bool several = results.storms.size() > 1;
  for (const StormResults& storm : results.storms) {
    storms.push_back(StormPeaks{storm.name, results.file, storm.peaks,
                                several ? file_stem(results.file) : std::string()});
  }
  return storms;
}

CriticalResults critical_durations(const std::vector<StormPeaks>& storms, bool minutes_by_default,
                                   Statistic statistic) {
  const EnsembleStatistic rule = statistic == Statistic::upper_median ? EnsembleStatistic::upper_median
                                 : statistic == Statistic::mean       ? EnsembleStatistic::mean
                                                                      : EnsembleStatistic::median;
  CriticalResults results;
  Locations locations;
  for (const StormPeaks& storm : storms) {
    for (const LocationPeak& peak : storm.peaks) {
      locations.of(peak.location);
    }
  }
  std::vector<StormGroup> groups;
  std::map<std::string, std::size_t> group_index;
  for (std::size_t s = 0; s < storms.size(); ++s) {
    StormName parts = storm_name_parts(storms[s].name, minutes_by_default);
    if (parts.duration.found != StormDuration::Found::one) {
      results.unreadable_storms.push_back(storms[s].name);
      continue;
    }
    const std::string key = group_key(storms[s], parts);
    auto [at, added] = group_index.try_emplace(key, groups.size());
    if (added) {
      groups.push_back(StormGroup{key, {}, {}});
    }
    groups[at->second].members.push_back(s);
    groups[at->second].parts.push_back(std::move(parts));
  }
  for (const StormGroup& group : groups) {
    const std::optional<double> aep = aep_percent_in(group.key);
    add_peak_rows(group, aep.value_or(k_not_read), storms, results);
    add_critical_rows(group, aep.value_or(k_not_read), storms, rule, locations, results);
  }
  return results;
}

}  // namespace flowpack
