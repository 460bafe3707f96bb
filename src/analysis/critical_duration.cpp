#include "analysis/critical_duration.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "analysis/critical_page.h"
#include "analysis/storm_duration.h"
#include "analysis/table_csv.h"
#include "support/console.h"
#include "support/output_file.h"
#include "support/text.h"
#include "support/units.h"

namespace flowpack {

namespace {

// Number cells are right-aligned in 16 characters, as in the peak summaries;
// a number too wide fills the field with asterisks.
constexpr std::size_t k_width = 16;

}  // namespace

void right_aligned(std::string& out, std::string_view number) {
  if (number.size() > k_width) {
    out.append(k_width, '*');
    return;
  }
  out.append(k_width - number.size(), ' ');
  out.append(number);
}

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

double quantile(std::span<const double> ascending, double p) {
  if (ascending.empty()) {
    return 0.0;
  }
  double position = p * static_cast<double>(ascending.size() - 1);
  auto below = static_cast<std::size_t>(std::floor(position));
  double fraction = position - static_cast<double>(below);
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

LocationCritical critical_at(std::vector<Member> members) {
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
    d.median = quantile(d.peaks, 0.5);
    // Durations ascend, so a tie keeps the shorter one.
    if (!result.found || d.median > result.median) {
      result.found = true;
      result.critical_minutes = d.minutes;
      result.median = d.median;
    }
  }
  if (!result.found) {
    return result;
  }
  bool chosen = false;
  for (std::size_t i = 0; i < result.members.size(); ++i) {
    const Member& member = result.members[i];
    if (member.minutes != result.critical_minutes || member.peak < result.median) {
      continue;
    }
    if (!chosen || member.peak < result.members[result.representative].peak) {
      result.representative = i;
      chosen = true;
    }
  }
  return result;
}

std::vector<LocationCritical> critical_of_group(const std::vector<Storm>& storms,
                                                std::int32_t location_count) {
  std::vector<LocationCritical> results;
  results.reserve(static_cast<std::size_t>(location_count));
  std::vector<Member> members;
  for (std::size_t k = 0; k < static_cast<std::size_t>(location_count); ++k) {
    members.clear();
    for (std::size_t s = 0; s < storms.size(); ++s) {
      const std::vector<PeakCell>& peaks = storms[s].peaks;
      // A storm without a record here, or with a peak that is not a number,
      // is no member at this location.
      if (k < peaks.size() && peaks[k].file != 0 && !std::isnan(peaks[k].q)) {
        members.push_back(Member{storms[s].minutes, static_cast<double>(peaks[k].q), s});
      }
    }
    results.push_back(critical_at(members));
  }
  return results;
}

std::vector<double> group_durations(const std::vector<Storm>& storms) {
  std::vector<double> durations;
  for (const Storm& storm : storms) {
    durations.push_back(storm.minutes);
  }
  std::sort(durations.begin(), durations.end());
  durations.erase(std::unique(durations.begin(), durations.end()), durations.end());
  return durations;
}

std::string flow_unit_words(std::string_view units) {
  return units.empty() ? std::string("in the flow units of the input") : "in " + std::string(units);
}

ResultTable critical_rows(const std::vector<std::string>& ids, const std::vector<Storm>& storms,
                          const std::vector<LocationCritical>& results, std::string_view units) {
  const std::vector<double> durations = group_durations(storms);
  const std::string flow = flow_unit_words(units);
  ResultTable table;
  table.columns = {
      {"ID", CellKind::text, "the location: a hydrograph, node or link of the model"},
      {"Critical duration (min)", CellKind::number,
       "the duration whose ensemble has the largest median peak, in minutes"},
      {"Median peak", CellKind::number, "the critical duration's median peak, " + flow},
      {"Representative storm", CellKind::text,
       "the storm of the critical duration whose peak is the smallest at or above its median"},
      {"Representative peak", CellKind::number, "that storm's peak, " + flow},
      {"Storms", CellKind::number, "the storms with a peak at the location, a count"},
  };
  for (double minutes : durations) {
    table.columns.push_back(
        {"Median " + minutes_text(minutes) + " min", CellKind::number,
         "the median peak of the " + minutes_text(minutes) + " min storms, " + flow});
  }
  for (std::size_t k = 0; k < results.size() && k < ids.size(); ++k) {
    const LocationCritical& row = results[k];
    table.add(rtrim(ids[k]));
    if (row.found) {
      const Member& representative = row.members[row.representative];
      table.add_row({minutes_text(row.critical_minutes), peak_text(row.median),
                      storms[representative.storm].name, peak_text(representative.peak)});
    } else {
      // Nothing to name: empty cells.
      table.add_row({"", "", "", ""});
    }
    table.add(std::to_string(row.members.size()));
    std::size_t d = 0;
    for (double minutes : durations) {
      while (d < row.durations.size() && row.durations[d].minutes < minutes) {
        ++d;
      }
      const bool run = d < row.durations.size() && row.durations[d].minutes == minutes;
      table.add(run ? peak_text(row.durations[d].median) : std::string());
    }
  }
  return table;
}

std::string critical_table(const std::vector<std::string>& ids, const std::vector<Storm>& storms,
                           const std::vector<LocationCritical>& results) {
  return table_csv(critical_rows(ids, storms, results, ""));
}

std::string critical_page_name(std::string_view table_name) {
  return std::string(table_name.substr(0, table_name.size() - 4)) + ".html";
}

void write_text_output(const std::string& name, std::string_view text,
                       std::string_view console_line) {
  int unit = open_unit(OpenKind::output, name);
  {
    OutputFile out(unit_stream(unit));
    out.text(text);
  }
  close_unit(unit);
  console_write(std::string(console_line) + name + "\n");
}

void write_critical_outputs(const std::vector<std::string>& ids, const std::vector<Storm>& storms,
                            const std::vector<LocationCritical>& results,
                            const std::string& table_name, std::string_view title) {
  const std::string page = critical_page_name(table_name);
  write_text_output(table_name, critical_table(ids, storms, results),
                    "\nCritical duration table written: ");
  write_text_output(page, critical_page(title, ids, storms, results),
                    "\nCritical duration page written: ");
}

}  // namespace flowpack
