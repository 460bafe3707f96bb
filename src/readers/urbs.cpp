#include "readers/urbs.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "store/row_tile.h"
#include "support/free_format.h"
#include "support/text.h"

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
        trim(columns(line, start + static_cast<std::size_t>(i) * k_name_width, k_name_width)));
  }
  return result;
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
  if (has_flag(line, "--")) {
    return false;
  }
  if (!date) {
    return starts_like_number(line);
  }
  std::string_view rest = columns(line, k_date_width - 1, std::string_view::npos);
  if (!trim(rest).empty() && !starts_like_number(rest)) {
    return false;
  }
  return !remove_tabs(line).empty() && !has_flag(line, "Catchment") && !has_flag(line, "Dav") &&
         !has_flag(line, "Urbanised");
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

// The date is read from the line `lines` read last; without a reader (a date
// given on its own) the message stands alone.
[[noreturn]] void date_error(std::string_view message, const LineReader* lines) {
  if (lines != nullptr) {
    input_error(message, *lines);
  }
  input_error(message, std::string_view{});
}

// A number of the date text; an empty field, or one left empty by a comma,
// cannot be read.
std::int32_t date_number(std::string_view datestr, std::size_t column, std::size_t width,
                         const LineReader* lines) {
  constexpr std::int32_t unread = std::numeric_limits<std::int32_t>::min();
  std::int32_t value = unread;
  const ListTarget target = int4_target(value);
  if (read_list(columns(datestr, column - 1, width), {&target, 1}) != ListStatus::ok ||
      value == unread) {
    date_error("ERROR - Reading argument value: " + std::string(rtrim(datestr)) + "\n", lines);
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

double urbs_date_hours(std::string_view datestr, const LineReader* lines) {
  DateTime date;
  date.year = date_number(datestr, 12, 4, lines);
  if (date.year < 1900) {
    date_error("ERROR - Date outside expected range, earlier than 1900. Contact " +
                   std::string(k_support_email) + "\n",
               lines);
  }
  static constexpr std::array<std::string_view, 12> k_months = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string_view month = columns(datestr, 4, 3);
  auto found = std::find_if(k_months.begin(), k_months.end(),
                            [&](std::string_view name) { return same_text(month, name); });
  if (found == k_months.end()) {
    date_error(
        "ERROR - Unable to extract month from URBS date:" + std::string(rtrim(datestr)) + "\n",
        lines);
  }
  date.month = static_cast<std::int32_t>(found - k_months.begin()) + 1;
  date.day = date_number(datestr, 9, 2, lines);
  date.hour = date_number(datestr, 17, 2, lines);
  date.minute = date_number(datestr, 20, 2, lines);
  return hours_since_1900(date);
}

namespace {

// The counts of the "DATA PARAMETERS :" line, within the store's limits.
UrbsParameters read_table_size(const ReaderRun& run, LineReader& lines) {
  std::string_view line;
  if (!lines.find(
          [](std::string_view l) {
            return same_text(l.substr(0, k_parameters.size()), k_parameters);
          },
          line)) {
    nothing_of_kind("URBS hydrograph table", "no \"DATA PARAMETERS :\" line");
  }
  const UrbsParameters counts = urbs_parameters(line);
  if (!counts.readable) {
    input_error("ERROR - Reading number of locations and/or values from URBS .q file.\n", lines);
  }
  if (counts.locations < 1 || counts.values < 1) {
    input_error("ERROR - Could not read number of locations and/or values from URBS .q file.\n",
                lines);
  }
  run.say("\nNumber of Hydrographs: " + integer_text(counts.locations) + "\n");
  run.say("Number of Values:      " + integer_text(counts.values) + "\n");
  if (counts.locations > k_max_series) {
    limit_exceeded(k_max_series, k_limits.series);
  }
  if (counts.values > k_max_values) {
    limit_exceeded(k_max_values, k_limits.values);
  }
  return counts;
}

// The hydrograph names under the rule line: `locations` of them, or as many
// as the type line below them counts, each named with its type unless
// calculated.
std::vector<std::string> read_names(const ReaderRun& run, LineReader& lines, bool date,
                                    std::int32_t locations) {
  std::string_view line;
  if (!lines.find([](std::string_view l) { return has_flag(l, "------------"); }, line)) {
    input_error("\nERROR - Could not find \"---------------\" line above hydrograph locations\n",
                lines, 0);
  }
  if (!lines.next(line)) {
    expected_after_line(lines, lines.line_number(), "The line of URBS hydrograph names");
  }
  const std::string name_line(line);
  std::vector<std::string> names =
      date ? fields(name_line, k_date_fields, locations) : fields(trim(name_line), 0, locations);

  if (!lines.next(line)) {
    expected_after_line(lines, lines.line_number(), "The line of URBS hydrograph types");
  }
  if (!has_flag(line, "Calc") && !has_flag(line, "Recd")) {
    return names;
  }
  const std::int32_t calc = occurrences(line, "Calc");
  const std::int32_t recd = occurrences(line, "Recd");
  // A type line whose types are all written in capitals counts none; its
  // locations are then kept as if the file had no type line.
  if (calc + recd == locations || calc + recd <= 0) {
    return names;
  }
  run.warn("\nWARNING - Number of timeseries not equal to not find \"Locations\", trying again.\n",
           lines.line_number());
  const std::int32_t series_total = calc + recd;
  run.say("\nnCalc hydrographs = " + integer_text(calc) + "\n");
  run.say("\nnRecd hydrographs = " + integer_text(recd) + "\n");
  if (series_total > k_max_series) {
    limit_exceeded(k_max_series, k_limits.series);
  }
  const std::size_t start = date ? k_date_fields : k_time_fields;
  const std::vector<std::string> types = fields(line, start, series_total);
  names = fields(name_line, start, series_total);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!same_text(types[i], "Calc")) {
      names[i] += " - " + types[i];
    }
  }
  // The search for the first row starts again at the type line.
  lines.step_back();
  return names;
}

// The n rows of the table into series 1 .. series_total, and the step times.
// Every series is given its n slots at once, from the header's count; rows
// are read into a tile and handed to the series a tile at a time.
void read_value_rows(const ReaderRun& run, LineReader& lines, HydrographStore& store, bool date,
                     std::int32_t series_total, std::int32_t n) {
  constexpr std::int32_t k_tile_rows = 16;
  // One row: the time (without dates) and the flows. A field left empty
  // between commas keeps what the slot held: the time of the step from
  // before, or the 0 of a flow slot cleared for this file.
  const auto width = static_cast<std::size_t>(series_total) + 1;
  RowTile tile(store, 1, series_total, 1, k_tile_rows, k_limits, n);
  std::string_view line;
  std::string datestr;
  std::string message;
  double first_hours = 0.0;
  for (std::int32_t j = 1; j <= n; ++j) {
    if (!lines.next(line)) {
      read_error(lines);
    }
    auto slot = static_cast<std::size_t>(j - 1);
    float* row = tile.row();
    row[0] = slot < store.read_times.size() ? store.read_times[slot] : 0.0f;
    std::fill(row + 1, row + width, 0.0f);
    if (!date) {
      if (read_reals(line, row, series_total + 1, &lines) != ListStatus::ok) {
        read_error(lines);
      }
      set_step_time(store, j, 60.0f * row[0]);
    } else {
      datestr.assign(columns(line, 0, k_date_width));
      datestr.resize(k_date_width, ' ');
      const std::string_view flows = columns(line, k_date_width, std::string_view::npos);
      if (read_reals(flows, row + 1, series_total) != ListStatus::ok) {
        read_error(lines);
      }
      double hours = urbs_date_hours(datestr, &lines);
      message.assign("j = ");
      message += integer_text(j);
      message += " datestr = ";
      message += rtrim(datestr);
      message += '\n';
      run.say(message);
      if (j == 1) {
        first_hours = hours;
        store.time_zero = date_of_hours_since_1900(hours);
      }
      set_step_time(store, j, static_cast<float>(60.0 * (hours - first_hours)));
    }
    tile.keep_row();
  }
  tile.hand_over();
}

}  // namespace

void read_urbs(ReaderRun& run) {
  LineReader& lines = *run.lines;
  HydrographStore& store = run.store;
  const bool date = run.options.date;
  const UrbsParameters counts = read_table_size(run, lines);
  const std::vector<std::string> names = read_names(run, lines, date, counts.locations);
  const auto series_total = static_cast<std::int32_t>(names.size());

  std::string_view line;
  if (!lines.find([&](std::string_view l) { return is_first_row(l, date); }, line)) {
    input_error("ERROR - Failed to find any hydrograph data in URBS .q file\n", lines, 0);
  }
  run.say("\nReading URBS hydrographs...\n");
  lines.step_back();
  run.say("\nRnVal = " + integer_text(counts.values) + "\n");

  for (const std::string& name : names) {
    start_series(store, name, k_limits);
  }
  read_value_rows(run, lines, store, date, series_total, counts.values);
  for (std::int32_t i = 1; i <= series_total; ++i) {
    close_series(store, store.at(i));
  }
  enter_series_peaks(store, k_limits);
  run.say("...Finished Extracting Data\n");
}

}  // namespace flowpack
