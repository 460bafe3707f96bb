/*
 * Finds each location's critical storm duration from a group of storms and lays the results out as
 * a table. For each location, critical_of_group collects the storms that have a usable peak there,
 * and critical_at does the rest. It groups those peaks by duration, reduces each sorted ensemble
 * to one figure and keeps the duration with the largest figure once rounded to three decimals. It
 * then picks a representative member from that duration. critical_rows lines the per-location
 * results up against the group's sorted durations. critical_sheet writes the cells in the same
 * order that critical_columns declares the headings, so the two must change together.
 */
#include "analysis/critical_duration.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "analysis/storm_duration.h"
#include "analysis/table_csv.h"
#include "support/output_file.h"
#include "support/text.h"

namespace flowpack {

// Non-finite values are spelled out in words. Everything else is fixed notation with three
// decimals. The 400-byte buffer holds even the largest double written out in full, so conversion
// should not fail; a failure prints "?".
std::string peak_text(double peak) {
  if (std::isnan(peak)) {
    return "NaN";
  }
  if (std::isinf(peak)) {
    return peak > 0 ? "Infinity" : "-Infinity";
  }
  std::array<char, 400> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), peak,
                                    std::chars_format::fixed, 3);
  return error == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

// position = p * (n - 1). For example, with four values and p = 0.25, position is 0.75, so the
// result is a0 + 0.75 * (a1 - a0). With p = 0.5, position is 1.5, which gives the mean of a1 and
// a2. An empty span gives 0.
double quantile(std::span<const double> ascending, double p) {
  if (ascending.empty()) {
    return 0.0;
  }
  double position = p * static_cast<double>(ascending.size() - 1);
  auto below = static_cast<std::size_t>(std::floor(position));
  double fraction = position - static_cast<double>(below);
  // A whole position, or one at the last index (p = 1), is an element itself, with nothing to
  // interpolate towards.
  if (fraction == 0.0 || below + 1 >= ascending.size()) {
    return ascending[below];
  }
  // Written so that the middle of an even count is the plain mean of the two
  // middle values.
  if (fraction == 0.5) {
    return (ascending[below] + ascending[below + 1]) / 2.0;
  }
  return ascending[below] + fraction * (ascending[below + 1] - ascending[below]);
}

// Each statistic lies between the smallest and largest peak. That is why critical_at can always
// find a representative at or above the figure.
double ensemble_figure(std::span<const double> ascending, Statistic statistic) {
  if (ascending.empty()) {
    return 0.0;
  }
  switch (statistic) {
    case Statistic::median:
      break;
    case Statistic::upper_median:
      // Index size / 2 is the middle of an odd count (2 of 5) and the upper of the two middle
      // peaks of an even count (2 of 4).
      return ascending[ascending.size() / 2];
    case Statistic::mean: {
      double sum = 0.0;
      for (double peak : ascending) {
        sum += peak;
      }
      // The rounding of the sum must not put the mean of equal peaks above
      // them all, where no member could represent it.
      return std::clamp(sum / static_cast<double>(ascending.size()), ascending.front(),
                        ascending.back());
    }
  }
  return quantile(ascending, 0.5);
}

std::string_view statistic_name(Statistic statistic) {
  switch (statistic) {
    case Statistic::median:
      break;
    case Statistic::upper_median:
      return "Upper median";
    case Statistic::mean:
      return "Mean";
  }
  return "Median";
}

std::string_view statistic_words(Statistic statistic) {
  switch (statistic) {
    case Statistic::median:
      break;
    case Statistic::upper_median:
      return "upper median peak (of an even count the upper of the two middle peaks, a storm "
             "that ran)";
    case Statistic::mean:
      return "mean peak";
  }
  return "median peak (of an even count the mean of the two middle peaks)";
}

// Round-trips a value through peak_text. For example, 12.3456 prints as "12.346" and reads back as
// 12.346. If the parse fails, `back` keeps the original value.
double as_printed(double value) {
  if (!std::isfinite(value)) {
    return value;
  }
  const std::string text = peak_text(value);
  double back = value;
  std::from_chars(text.data(), text.data() + text.size(), back);
  return back;
}

// Durations are inserted at the first entry not shorter than the member's, so the list stays
// ascending. Each duration's peaks are sorted before its figure is taken. With no members, `found`
// stays false and `representative` is not a valid index.
LocationCritical critical_at(std::vector<Member> members, Statistic statistic) {
  LocationCritical result;
  result.members = std::move(members);
  for (const Member& member : result.members) {
    auto at = std::find_if(result.durations.begin(), result.durations.end(),
                           [&](const DurationStats& d) { return d.minutes >= member.minutes; });
    if (at == result.durations.end() || at->minutes != member.minutes) {
      at = result.durations.insert(at, DurationStats{member.minutes, {}, 0.0});
    }
    at->peaks.push_back(member.peak);
  }
  for (DurationStats& d : result.durations) {
    std::sort(d.peaks.begin(), d.peaks.end());
    d.figure = ensemble_figure(d.peaks, statistic);
    // Figures are compared as the tables print them, so that two the user
    // sees alike are a tie; durations ascend, so a tie keeps the shorter.
    if (!result.found || as_printed(d.figure) > as_printed(result.figure)) {
      result.found = true;
      result.critical_minutes = d.minutes;
      result.figure = d.figure;
    }
  }
  if (!result.found) {
    return result;
  }
  // Among the critical duration's members whose printed peak is not below the printed figure, the
  // smallest actual peak wins. Because the comparison is a strict <, equal peaks keep the first
  // member in run order.
  bool chosen = false;
  for (std::size_t i = 0; i < result.members.size(); ++i) {
    const Member& member = result.members[i];
    // The representative peaks at or above the figure as the tables print
    // both: a mean that the sum's rounding puts a hair above a member's peak
    // is still that peak.
    if (member.minutes != result.critical_minutes ||
        as_printed(member.peak) < as_printed(result.figure)) {
      continue;
    }
    if (!chosen || member.peak < result.members[result.representative].peak) {
      result.representative = i;
      chosen = true;
    }
  }
  return result;
}

// Members are rebuilt for each location in a reused vector, which critical_at receives as a copy.
// Each Member records the storm's index into `storms`, so critical_rows must be given this same
// vector to resolve the representative's name.
std::vector<LocationCritical> critical_of_group(const std::vector<Storm>& storms,
                                                std::int32_t location_count,
                                                Statistic statistic) {
  std::vector<LocationCritical> results;
  results.reserve(static_cast<std::size_t>(location_count));
  std::vector<Member> members;
  for (std::size_t k = 0; k < static_cast<std::size_t>(location_count); ++k) {
    members.clear();
    for (std::size_t s = 0; s < storms.size(); ++s) {
      const std::vector<PeakCell>& peaks = storms[s].peaks;
      // A storm without a record here, or with a peak that is not a number,
      // is no member at this location.
      if (k < peaks.size() && peaks[k].file != 0 && !std::isnan(peaks[k].peak)) {
        members.push_back(Member{storms[s].minutes, static_cast<double>(peaks[k].peak), s});
      }
    }
    results.push_back(critical_at(members, statistic));
  }
  return results;
}

// Sorting followed by std::unique drops exact duplicates only. Values that differ in any bit stay
// as separate durations.
std::vector<double> group_durations(const std::vector<Storm>& storms) {
  std::vector<double> durations;
  for (const Storm& storm : storms) {
    durations.push_back(storm.minutes);
  }
  std::sort(durations.begin(), durations.end());
  durations.erase(std::unique(durations.begin(), durations.end()), durations.end());
  return durations;
}

// A location without a result counts as `inside`, which edge_text prints as an empty cell. A
// single duration is reported as `only` before the shortest test, which it would also pass. The
// exact comparisons hold because critical_minutes is copied from a storm's minutes.
DurationEdge edge_of(const LocationCritical& result, const std::vector<double>& durations) {
  if (!result.found || durations.empty()) {
    return DurationEdge::inside;
  }
  if (durations.size() == 1) {
    return DurationEdge::only;
  }
  if (result.critical_minutes == durations.front()) {
    return DurationEdge::shortest;
  }
  return result.critical_minutes == durations.back() ? DurationEdge::longest : DurationEdge::inside;
}

std::string_view edge_text(DurationEdge edge) {
  switch (edge) {
    case DurationEdge::inside:
      break;
    case DurationEdge::shortest:
      return "shortest";
    case DurationEdge::longest:
      return "longest";
    case DurationEdge::only:
      return "only";
  }
  return "";
}

// Rows stop at the shorter of `results` and `ids`. Each row gets one DurationCells slot per group
// duration, found with lower_bound on the ascending list. Durations with no member at this
// location keep `present` false. Because each ensemble's peaks are sorted, `front` and `back` are
// its least and most.
CriticalTable critical_rows(const std::vector<std::string>& ids, const std::vector<Storm>& storms,
                            const std::vector<LocationCritical>& results,
                            Statistic statistic) {
  CriticalTable table;
  table.statistic = statistic;
  table.durations = group_durations(storms);
  for (std::size_t k = 0; k < results.size() && k < ids.size(); ++k) {
    const LocationCritical& result = results[k];
    CriticalTableRow row;
    row.id = std::string(rtrim(ids[k]));
    row.found = result.found;
    row.storms = result.members.size();
    if (result.found) {
      const Member& representative = result.members[result.representative];
      row.critical_minutes = result.critical_minutes;
      row.figure = result.figure;
      row.representative_storm = storms[representative.storm].name;
      row.representative_peak = representative.peak;
      row.edge = edge_of(result, table.durations);
    }
    row.durations.resize(table.durations.size());
    for (const DurationStats& d : result.durations) {
      auto at = std::lower_bound(table.durations.begin(), table.durations.end(), d.minutes);
      if (at != table.durations.end() && *at == d.minutes) {
        row.durations[static_cast<std::size_t>(at - table.durations.begin())] =
            DurationCells{true, d.figure, d.peaks.front(), d.peaks.back(), d.peaks.size()};
      }
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

// An empty `units` falls back to generic wording instead of naming a unit.
std::string flow_unit_words(std::string_view units) {
  return units.empty() ? std::string("in the flow units of the input") : "in " + std::string(units);
}

// These four columns must match, in order, the four cells that critical_sheet adds for a found
// location. The meanings use the statistic's lowercased heading name, for example "upper median".
std::vector<TableColumn> critical_result_columns(Statistic statistic,
                                                std::string_view units) {
  const std::string name(statistic_name(statistic));
  const std::string figure = lowercase(name);
  const std::string flow = flow_unit_words(units);
  return {
      {"Critical duration (min)", CellKind::number,
       "the duration whose ensemble has the largest " + figure + " peak, in minutes"},
      {name + " peak", CellKind::number, "the critical duration's " + figure + " peak, " + flow},
      {"Representative storm", CellKind::text,
       "the storm of the critical duration whose peak is the smallest at or above its " + figure},
      {"Representative peak", CellKind::number, "that storm's peak, " + flow},
  };
}

// The text matches edge_text's marks: an empty cell means inside, or no result.
TableColumn edge_column() {
  return {"Critical at edge", CellKind::text,
          "shortest, longest or only where the critical duration is at the edge of the "
          "durations run (a shorter or longer one may be critical)"};
}

namespace {

// The table's columns, each with what it holds for the workbook's About
// sheet.
std::vector<TableColumn> critical_columns(const CriticalTable& table, std::string_view units) {
  const std::string name(statistic_name(table.statistic));
  const std::string figure = lowercase(name);
  const std::string flow = flow_unit_words(units);
  std::vector<TableColumn> columns = {
      {"ID", CellKind::text, "the location: a hydrograph, node or link of the model"}};
  for (TableColumn& column : critical_result_columns(table.statistic, units)) {
    columns.push_back(std::move(column));
  }
  columns.push_back(
      {"Storms", CellKind::number, "the storms with a peak at the location, a count"});
  // There is one figure column per group duration, in ascending order, matching each row's
  // `durations`. With two durations the table has 1 + 4 + 1 + 2 + 1 + 6 = 15 columns.
  for (double minutes : table.durations) {
    const std::string d = minutes_text(minutes) + " min";
    columns.push_back({name + " " + d, CellKind::number,
                       "the " + figure + " peak of the " + d + " storms, " + flow, true});
  }
  columns.push_back(edge_column());
  for (double minutes : table.durations) {
    const std::string d = minutes_text(minutes) + " min";
    columns.push_back(
        {"Min " + d, CellKind::number, "the smallest " + d + " peak, " + flow, true});
    columns.push_back(
        {"Max " + d, CellKind::number, "the largest " + d + " peak, " + flow, true});
    columns.push_back(
        {"Storms " + d, CellKind::number, "the " + d + " storms with a peak, a count", true});
  }
  return columns;
}

}  // namespace

// Cells are added in exactly the order of critical_columns. A location without a result still
// fills every position with empty cells, so the columns after it stay aligned.
ResultTable critical_sheet(const CriticalTable& table, std::string_view units) {
  ResultTable sheet;
  sheet.columns = critical_columns(table, units);
  for (const CriticalTableRow& row : table.rows) {
    sheet.add(row.id);
    if (row.found) {
      sheet.add_row({minutes_text(row.critical_minutes), peak_text(row.figure),
                     row.representative_storm, peak_text(row.representative_peak)});
    } else {
      // Nothing to name: empty cells.
      sheet.add_row({"", "", "", ""});
    }
    // This counts members across every duration, not only the critical one.
    sheet.add(std::to_string(row.storms));
    for (const DurationCells& d : row.durations) {
      sheet.add(d.present ? peak_text(d.figure) : std::string());
    }
    sheet.add(edge_text(row.edge));
    for (const DurationCells& d : row.durations) {
      if (d.present) {
        sheet.add_row({peak_text(d.least), peak_text(d.most), std::to_string(d.storms)});
      } else {
        sheet.add_row({"", "", ""});
      }
    }
  }
  return sheet;
}

// No units are known here, so the column meanings carry flow_unit_words' generic phrase.
std::string critical_table(const CriticalTable& table) {
  return table_csv(critical_sheet(table, ""));
}

// Drops the last four characters, which are expected to be ".csv": "peaks.csv" becomes
// "peaks.html".
std::string critical_page_name(std::string_view table_name) {
  return std::string(table_name.substr(0, table_name.size() - 4)) + ".html";
}

}  // namespace flowpack
