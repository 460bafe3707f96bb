#pragma once
// The driver's side of -crit: which storms form a group (the events of a
// multi-storm file, or the files of one argument), their durations from their
// names, and the group's table and page beside its peak summary.

#include <string>
#include <string_view>
#include <vector>

#include "store/hydrograph_store.h"

namespace flowpack {

// One storm as the run met it: its name and its column of peaks.
struct StormColumn {
  std::string name;
  std::vector<PeakCell> peaks;
};

// Writes the group's critical duration table `table_name` and its page.
// A storm whose name gives no duration, or two different ones, is named in a
// WARNING and nothing is written; returns false then. With
// `plain_number_is_minutes`, a name that is only a number is minutes.
bool write_group_critical(const HydrographStore& store, std::vector<StormColumn> columns,
                          bool plain_number_is_minutes, const std::string& table_name,
                          std::string_view group);

}  // namespace flowpack
