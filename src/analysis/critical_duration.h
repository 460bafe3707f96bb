#pragma once
// The critical storm duration of every location, from the peaks a group of
// storms left in the store (the events of a multi-storm file, or the files of
// an argument).
//
// Storms of the same duration form that duration's ensemble. Per location and
// duration the ensemble gives one figure, its median, upper median or mean
// (members without a peak there are left out); the critical duration has the
// largest figure as the tables print it (ties: the shorter), and its
// representative storm is the member whose peak is the smallest at or above
// that figure (ties: the first in run order).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/hydrograph_store.h"
#include "store/result_table.h"
#include "store/run_options.h"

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
  double figure = 0.0;        // the ensemble statistic of the peaks
};

struct LocationCritical {
  std::vector<Member> members;           // run order
  std::vector<DurationStats> durations;  // ascending; only durations with members
  bool found = false;                    // false when no storm has a peak here
  double critical_minutes = 0.0;
  double figure = 0.0;
  std::size_t representative = 0;  // index in members
};

// The value at fraction p of the way through ascending values, between two
// of them by linear interpolation: the median at 0.5 (an even count: the
// mean of the two middle ones), the quartiles of the box plots at 0.25 and
// 0.75.
double quantile(std::span<const double> ascending, double p);

// The figure `statistic` gives for an ensemble's ascending peaks.
double ensemble_figure(std::span<const double> ascending, Statistic statistic);

// How a column heading names the statistic: "Median", "Upper median",
// "Mean".
std::string_view statistic_name(Statistic statistic);

// The statistic in a sentence of a page, lower case: "median peak (the
// mean of the two middle peaks of an even count)".
std::string_view statistic_words(Statistic statistic);

// A peak or figure as the tables show it, three decimals, read back: two
// figures the user sees alike compare alike.
double as_printed(double value);

// The rule for one location, over its members in run order.
LocationCritical critical_at(std::vector<Member> members,
                             Statistic statistic = Statistic::median);

// Every location's result (location_count of them, in the store's order).
std::vector<LocationCritical> critical_of_group(
    const std::vector<Storm>& storms, std::int32_t location_count,
    Statistic statistic = Statistic::median);

// Where a location's critical duration lies among the durations its group
// ran: inside, at the shortest or the longest, or the only one. At an edge
// the true critical duration may lie beyond what was run.
enum class DurationEdge { inside, shortest, longest, only };

DurationEdge edge_of(const LocationCritical& result, const std::vector<double>& durations);

// The edge as the tables mark it: "", "shortest", "longest", "only".
std::string_view edge_text(DurationEdge edge);

// One duration's ensemble at a location, as a table row shows it.
struct DurationCells {
  bool present = false;  // false: no storm of the duration has a peak here
  double figure = 0.0;
  double least = 0.0;
  double most = 0.0;
  std::size_t storms = 0;
};

// A location's row of a group's critical table, as the .csv table, the page
// and any other writer of the table show it.
struct CriticalTableRow {
  std::string id;  // without trailing blanks
  bool found = false;
  double critical_minutes = 0.0;
  double figure = 0.0;
  std::string representative_storm;
  double representative_peak = 0.0;
  std::size_t storms = 0;  // storms with a peak here
  DurationEdge edge = DurationEdge::inside;
  std::vector<DurationCells> durations;  // one per duration of the group, ascending
};

// A group's critical table: the rule, the group's durations and a row per
// location.
struct CriticalTable {
  Statistic statistic = Statistic::median;
  std::vector<double> durations;
  std::vector<CriticalTableRow> rows;
};

CriticalTable critical_rows(const std::vector<std::string>& ids, const std::vector<Storm>& storms,
                            const std::vector<LocationCritical>& results,
                            Statistic statistic);

// The durations of the group, ascending, each once.
std::vector<double> group_durations(const std::vector<Storm>& storms);

// The table's cells, as its .csv text and its workbook sheet show them:
// "ID", "Critical duration (min)", "<statistic> peak", "Representative
// storm", "Representative peak", "Storms", "<statistic> <d> min" per
// duration; then "Critical at edge" and per duration "Min <d> min", "Max
// <d> min", "Storms <d> min". `units` are the peaks' flow units where the
// input states them, for the columns' meanings.
ResultTable critical_sheet(const CriticalTable& table, std::string_view units);

// The peaks' units in a column's meaning: "in m3/s", or the input's words.
std::string flow_unit_words(std::string_view units);

// The columns of a location's result that the group and study tables share:
// critical duration, figure, representative storm and peak, each with what
// it holds; and the column that marks a critical duration at an edge.
std::vector<TableColumn> critical_result_columns(Statistic statistic,
                                                std::string_view units);
TableColumn edge_column();

// The table as .csv text.
std::string critical_table(const CriticalTable& table);

// Three decimals, as the peak summaries write peaks (without their padding).
std::string peak_text(double peak);

// The page beside the table `table_name` (a .csv name): the same name ending
// in .html.
std::string critical_page_name(std::string_view table_name);

}  // namespace flowpack
