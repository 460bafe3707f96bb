#pragma once
// The critical storm duration of every location, from the peaks a group of
// storms left in the store (the events of a multi-storm file, or the files of
// an argument).
//
// Storms of the same duration form that duration's ensemble. Per location and
// duration the median of the members' peaks is taken (members without a peak
// there are left out); the critical duration has the largest median (ties:
// the shorter), and its representative storm is the member whose peak is the
// smallest at or above that median (ties: the first in run order).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/hydrograph_store.h"
#include "store/result_table.h"

namespace flowpack {

// One storm of the group: its name, its duration and its peak per location
// (the store's column; cell k-1 for location k).
struct Storm {
  std::string name;
  double minutes = 0.0;
  std::vector<PeakCell> peaks;
};

// A storm's peak at one location.
struct Member {
  double minutes = 0.0;
  double peak = 0.0;
  std::size_t storm = 0;  // index in the group, which is run order
};

struct DurationStats {
  double minutes = 0.0;
  std::vector<double> peaks;  // the members' peaks, ascending
  double median = 0.0;
};

struct LocationCritical {
  std::vector<Member> members;           // run order
  std::vector<DurationStats> durations;  // ascending; only durations with members
  bool found = false;                    // false when no storm has a peak here
  double critical_minutes = 0.0;
  double median = 0.0;
  std::size_t representative = 0;  // index in members
};

// Median of ascending values (odd count: the middle one; even: the mean of
// the two middle ones). Quartiles of the box plots come from the same
// interpolation: the value at fraction p of the way through them.
double quantile(std::span<const double> ascending, double p);

// The rule for one location, over its members in run order.
LocationCritical critical_at(std::vector<Member> members);

// Every location's result (location_count of them, in the store's order).
std::vector<LocationCritical> critical_of_group(const std::vector<Storm>& storms,
                                                std::int32_t location_count);

// The durations of the group, ascending, each once.
std::vector<double> group_durations(const std::vector<Storm>& storms);

// The table's rows: a header and one row per location; `units` are the
// peaks' flow units where the input states them.
ResultTable critical_rows(const std::vector<std::string>& ids, const std::vector<Storm>& storms,
                          const std::vector<LocationCritical>& results, std::string_view units);

// The peaks' units in a column's meaning: "in m3/s", or the input's words.
std::string flow_unit_words(std::string_view units);

// The table as .csv text.
std::string critical_table(const std::vector<std::string>& ids, const std::vector<Storm>& storms,
                           const std::vector<LocationCritical>& results);

// Three decimals, as the peak summaries write peaks (without their padding).
std::string peak_text(double peak);

// A number cell right-aligned in 16 characters, as the peak summaries write
// them; a number too wide fills the field with asterisks.
void right_aligned(std::string& out, std::string_view number);

// Writes `text` to the output `name`, then `console_line` and the name.
void write_text_output(const std::string& name, std::string_view text,
                       std::string_view console_line);

// Writes the table `table_name` (a .csv name) over the locations `ids` and
// their results, and the page of the same name ending in .html instead,
// each followed by a console line naming it; `title` names the storms' file,
// argument or group in the page's title.
void write_critical_outputs(const std::vector<std::string>& ids, const std::vector<Storm>& storms,
                            const std::vector<LocationCritical>& results,
                            const std::string& table_name, std::string_view title);

// The page beside the table `table_name` (a .csv name): the same name ending
// in .html.
std::string critical_page_name(std::string_view table_name);

}  // namespace flowpack
