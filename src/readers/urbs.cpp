#include "readers/urbs.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "support/console.h"
#include "support/free_format.h"
#include "support/text.h"
#include "support/units.h"

namespace flowpack {

namespace {

constexpr LimitTexts k_limits{" URBS time-series allowed.", " points in a URBS time-series.",
                              " URBS maximum/minimum records allowed."};
constexpr std::string_view k_parameters = "DATA PARAMETERS :";
constexpr std::size_t k_name_width = 9;
constexpr std::size_t k_date_width = 25;
// Where the name and type fields start when they are read at fixed columns
// (0-based): after the date text, or after the time column.
constexpr std::size_t k_date_fields = 25;
constexpr std::size_t k_time_fields = 19;

std::string_view columns(std::string_view line, std::size_t start, std::size_t width) {
  return start < line.size() ? line.substr(start, width) : std::string_view{};
}

// n fields of 9 characters from `start`; a short line gives blank fields.
std::vector<std::string> fields(std::string_view line, std::size_t start, std::int32_t n) {
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    result.emplace_back(
        trimf(columns(line, start + static_cast<std::size_t>(i) * k_name_width, k_name_width)));
  }
  return result;
}

bool starts_like_number(std::string_view text) {
  std::string_view t = trimf(text);
  return !t.empty() && ((t.front() >= '0' && t.front() <= '9') || t.front() == '-' ||
                        t.front() == '.');
}

std::int32_t occurrences(std::string_view text, std::string_view word) {
  std::int32_t count = 0;
  for (std::size_t pos = text.find(word); pos != std::string_view::npos;
       pos = text.find(word, pos + word.size())) {
    ++count;
  }
  return count;
}

// The first value row: heading lines, rule lines and (with dates) the
// catchment and rainfall notes above the table are passed over.
bool is_first_row(std::string_view line, bool date) {
  if (flagexists(line, "--")) {
    return false;
  }
  if (!date) {
    return starts_like_number(line);
  }
  std::string_view rest = columns(line, k_date_width - 1, std::string_view::npos);
  if (!trimf(rest).empty() && !starts_like_number(rest)) {
    return false;
  }
  return !removetabs(line).empty() && !flagexists(line, "Catchment") &&
         !flagexists(line, "Dav") && !flagexists(line, "Urbanised");
}

// The number after the further right of the two spellings of a marker.
void read_count(std::string_view line, std::string_view spaced, std::string_view tight,
                std::int32_t& value, bool& readable) {
  std::size_t a = line.find(spaced);
  std::size_t b = line.find(tight);
  std::size_t pos = std::string_view::npos;
  std::size_t length = 0;
  if (a != std::string_view::npos && (b == std::string_view::npos || a > b)) {
    pos = a;
    length = spaced.size();
  } else if (b != std::string_view::npos) {
    pos = b;
    length = tight.size();
  }
  if (pos == std::string_view::npos) {
    return;
  }
  const ListTarget target = int4_target(value);
  if (read_list(line.substr(pos + length), {&target, 1}) != ListStatus::ok) {
    readable = false;
  }
}

[[noreturn]] void fail(std::string_view message) {
  console_write(message);
  exits(1);
}

// A number of the date text; an empty field, or one left empty by a comma,
// cannot be read.
std::int32_t date_number(std::string_view datestr, std::size_t column, std::size_t width) {
  constexpr std::int32_t unread = std::numeric_limits<std::int32_t>::min();
  std::int32_t value = unread;
  const ListTarget target = int4_target(value);
  if (read_list(columns(datestr, column - 1, width), {&target, 1}) != ListStatus::ok ||
      value == unread) {
    fail("ERROR - Reading argument value: " + std::string(rtrim(datestr)) + "\n");
  }
  return value;
}

}  // namespace

UrbsParameters urbs_parameters(std::string_view line) {
  UrbsParameters p;
  read_count(line, "Locations =", "Locations=", p.locations, p.readable);
  read_count(line, "Values =", "Values=", p.values, p.readable);
  return p;
}

double datestrhours(std::string_view datestr) {
  DateParts date;
  date.year = date_number(datestr, 12, 4);
  if (date.year < 1900) {
    fail("ERROR - Date outside expected range, earlier than 1900. Contact " +
         std::string(k_support_email) + "\n");
  }
  static constexpr std::array<std::string_view, 12> k_months = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string_view month = columns(datestr, 4, 3);
  auto found = std::find_if(k_months.begin(), k_months.end(),
                            [&](std::string_view name) { return asame(month, name); });
  if (found == k_months.end()) {
    fail("ERROR - Unable to extract month from URBS date:" + std::string(rtrim(datestr)) + "\n");
  }
  date.month = static_cast<std::int32_t>(found - k_months.begin()) + 1;
  date.day = date_number(datestr, 9, 2);
  date.hour = date_number(datestr, 17, 2);
  date.minute = date_number(datestr, 20, 2);
  return hourssince1900(date);
}

void read_urbs(ReaderRun& run) {
  LineReader& lines = run.lines;
  HydrographStore& store = run.store;
  const bool date = run.options.date;
  std::string_view line;

  if (!lines.find(
          [](std::string_view l) { return asame(l.substr(0, k_parameters.size()), k_parameters); },
          line)) {
    fail("\nERROR - Could not find \"DATA PARAMETERS :\" line\n");
  }
  const UrbsParameters counts = urbs_parameters(line);
  if (!counts.readable) {
    fail("ERROR - Reading number of locations and/or values from URBS .q file.\n");
  }
  if (counts.locations < 1 || counts.values < 1) {
    fail("ERROR - Could not read number of locations and/or values from URBS .q file.\n");
  }
  console_write("\nNumber of Hydrographs: " + ainteger(counts.locations) + "\n");
  console_write("Number of Values:      " + ainteger(counts.values) + "\n");
  if (counts.locations > k_max_series) {
    limit_exceeded(k_max_series, k_limits.series);
  }
  if (counts.values > k_max_values) {
    limit_exceeded(k_max_values, k_limits.values);
  }
  std::int32_t nseries = counts.locations;
  const std::int32_t n = counts.values;

  if (!lines.find([](std::string_view l) { return flagexists(l, "------------"); }, line)) {
    fail("\nERROR - Could not find \"---------------\" line above hydrograph locations\n");
  }

  if (!lines.next(line)) {
    expected_after_line(lines.line_number(), "The line of URBS hydrograph names");
  }
  const std::string name_line(line);
  std::vector<std::string> names =
      date ? fields(name_line, k_date_fields, nseries) : fields(trimf(name_line), 0, nseries);

  if (!lines.next(line)) {
    expected_after_line(lines.line_number(), "The line of URBS hydrograph types");
  }
  if (flagexists(line, "Calc") || flagexists(line, "Recd")) {
    const std::int32_t calc = occurrences(line, "Calc");
    const std::int32_t recd = occurrences(line, "Recd");
    // A type line whose types are all written in capitals counts none; its
    // locations are then kept as if the file had no type line.
    if (calc + recd != nseries && calc + recd > 0) {
      console_write(
          "\nWARNING - Number of timeseries not equal to not find \"Locations\", trying again.\n");
      nseries = calc + recd;
      console_write("\nnCalc hydrographs = " + ainteger(calc) + "\n");
      console_write("\nnRecd hydrographs = " + ainteger(recd) + "\n");
      if (nseries > k_max_series) {
        limit_exceeded(k_max_series, k_limits.series);
      }
      const std::size_t start = date ? k_date_fields : k_time_fields;
      const std::vector<std::string> types = fields(line, start, nseries);
      names = fields(name_line, start, nseries);
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (!asame(types[i], "Calc")) {
          names[i] += " - " + types[i];
        }
      }
      // The search for the first row starts again at the type line.
      lines.step_back();
    }
  }

  if (!lines.find([&](std::string_view l) { return is_first_row(l, date); }, line)) {
    fail("ERROR - Failed to find any hydrograph data in URBS .q file\n");
  }
  console_write("\nReading URBS hydrographs...\n");
  lines.step_back();
  console_write("\nRnVal = " + ainteger(n) + "\n");

  for (const std::string& name : names) {
    start_series(store, name, k_limits);
  }
  // One row: the time (without dates) and the flows. A field left empty
  // between commas keeps what the slot held: the time of the step from
  // before, or the 0 of a flow slot cleared for this file.
  std::vector<float> row(static_cast<std::size_t>(nseries) + 1, 0.0f);
  std::vector<ListTarget> targets;
  targets.reserve(row.size());
  for (float& v : row) {
    targets.push_back(real4_target(v));
  }
  std::string datestr;
  std::string message;
  double first_hours = 0.0;
  for (std::int32_t j = 1; j <= n; ++j) {
    if (!lines.next(line)) {
      read_error(lines);
    }
    auto slot = static_cast<std::size_t>(j - 1);
    row[0] = slot < store.t.size() ? store.t[slot] : 0.0f;
    std::fill(row.begin() + 1, row.end(), 0.0f);
    if (!date) {
      if (read_list(line, targets, &lines) != ListStatus::ok) {
        read_error(lines);
      }
      set_step_time(store, j, 60.0f * row[0]);
    } else {
      datestr.assign(columns(line, 0, k_date_width));
      datestr.resize(k_date_width, ' ');
      const std::string_view flows = columns(line, k_date_width, std::string_view::npos);
      const std::span<const ListTarget> flow_targets(targets.data() + 1, targets.size() - 1);
      if (read_list(flows, flow_targets) != ListStatus::ok) {
        read_error(lines);
      }
      double hours = datestrhours(datestr);
      message.assign("j = ");
      message += ainteger(j);
      message += " datestr = ";
      message += rtrim(datestr);
      message += '\n';
      console_write(message);
      if (j == 1) {
        first_hours = hours;
      }
      set_step_time(store, j, static_cast<float>(60.0 * (hours - first_hours)));
    }
    // The row count was checked against the table's limit up front.
    for (std::int32_t i = 1; i <= nseries; ++i) {
      store.at(i).set_value(j, row[static_cast<std::size_t>(i)]);
    }
  }
  for (std::int32_t i = 1; i <= nseries; ++i) {
    store.at(i).nval = n;
    close_series(store, store.at(i));
  }

  enter_series_peaks(store, k_limits);
  console_write("...Finished Extracting Data\n");
}

}  // namespace flowpack
