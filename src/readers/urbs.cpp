#include "readers/urbs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "readers/read_in_parts.h"
#include "store/row_tile.h"
#include "support/free_format.h"
#include "support/ordered_parts.h"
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

// The reading of the table's rows, which may be read in several runs (the
// first row alone, then the rest): the series' slots, given at once from
// the header's count, and what a row needs of the rows before it.
struct TableRead {
  const ReaderRun& run;
  HydrographStore& store;
  bool date;
  std::int32_t series_total;
  RowTile tile;
  double first_hours = 0.0;  // of the first row's date
  std::string datestr;
  std::string message;
};

// A row with its date: the date text into `datestr` (blank-padded to its
// width) and the flows into flows[0 .. series_total).
ListStatus read_dated_row(std::string_view line, float* flows, std::int32_t series_total,
                          std::string& datestr) {
  datestr.assign(columns(line, 0, k_date_width));
  datestr.resize(k_date_width, ' ');
  return read_reals(columns(line, k_date_width, std::string_view::npos), flows, series_total);
}

// The progress line of row j with its date, appended to `said`.
void say_row_date(std::string& said, std::int32_t j, std::string_view datestr) {
  said += "j = ";
  said += integer_text(j);
  said += " datestr = ";
  said += rtrim(datestr);
  said += '\n';
}

// Rows first .. last of the table into series 1 .. series_total, and the
// step times; rows are read into a tile and handed to the series a tile at
// a time.
void read_rows(TableRead& table, LineReader& lines, std::int32_t first, std::int32_t last) {
  const ReaderRun& run = table.run;
  HydrographStore& store = table.store;
  const bool date = table.date;
  const std::int32_t series_total = table.series_total;
  RowTile& tile = table.tile;
  std::string& datestr = table.datestr;
  std::string& message = table.message;
  // One row: the time (without dates) and the flows. A field left empty
  // between commas keeps what the slot held: the time of the step from
  // before, or the 0 of a flow slot cleared for this file.
  const auto width = static_cast<std::size_t>(series_total) + 1;
  std::string_view line;
  for (std::int32_t j = first; j <= last; ++j) {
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
      if (read_dated_row(line, row + 1, series_total, datestr) != ListStatus::ok) {
        read_error(lines);
      }
      double hours = urbs_date_hours(datestr, &lines);
      message.clear();
      say_row_date(message, j, datestr);
      run.say(message);
      if (j == 1) {
        table.first_hours = hours;
        store.time_zero = date_of_hours_since_1900(hours);
      }
      set_step_time(store, j, static_cast<float>(60.0 * (hours - table.first_hours)));
    }
    tile.keep_row();
  }
}

// A large file's table is read in ranges of rows (about k_part_bytes of
// text each) on worker threads, each range's values written straight into
// the series' own slots for its rows; this thread then takes each range's
// step times and progress lines in order. A time field that a row read
// apart leaves empty would take the time of the slot from before, which is
// not at hand there: it reads k_not_at_hand instead.

struct RowRange {
  std::int32_t first_row = 0;
  std::int32_t rows = 0;
  long first_line = 0;     // in the whole file
  std::vector<char> text;  // the range's lines, each with its line break
  // Filled by the worker: each row's step time in minutes, or the hours of
  // its date and its progress line (each ending at said_ends[r]).
  std::vector<float> minutes;
  std::vector<double> hours;
  std::string said;
  std::vector<std::size_t> said_ends;
  bool read_apart = false;
};

// Rows of a range read apart without dates, each of `row_lines` lines; false
// at the first row that reads otherwise.
bool read_timed_range(RowRange& range, LineReader& lines, RowTile& tile, std::int32_t series_total,
                      std::int32_t row_lines) {
  const auto width = static_cast<std::size_t>(series_total) + 1;
  std::string_view line;
  for (std::int32_t r = 0; r < range.rows; ++r) {
    if (!lines.next(line)) {
      return false;
    }
    const long row_line = lines.line_number();
    float* row = tile.row();
    row[0] = std::bit_cast<float>(k_not_at_hand);
    std::fill(row + 1, row + width, 0.0f);
    if (read_reals(line, row, series_total + 1, &lines) != ListStatus::ok ||
        lines.line_number() - row_line != row_lines - 1 ||
        std::bit_cast<std::uint32_t>(row[0]) == k_not_at_hand) {
      return false;
    }
    range.minutes.push_back(60.0f * row[0]);
    tile.keep_row();
  }
  return true;
}

// Rows of a range read apart with dates, one line each; false at the first
// row that does not read. A date that does not read throws.
bool read_dated_range(RowRange& range, LineReader& lines, RowTile& tile,
                      std::int32_t series_total) {
  const auto width = static_cast<std::size_t>(series_total) + 1;
  std::string datestr;
  std::string_view line;
  for (std::int32_t r = 0; r < range.rows; ++r) {
    if (!lines.next(line)) {
      return false;
    }
    float* row = tile.row();
    std::fill(row, row + width, 0.0f);
    if (read_dated_row(line, row + 1, series_total, datestr) != ListStatus::ok) {
      return false;
    }
    range.hours.push_back(urbs_date_hours(datestr, &lines));
    say_row_date(range.said, range.first_row + r, datestr);
    range.said_ends.push_back(range.said.size());
    tile.keep_row();
  }
  return true;
}

// The worker's job: the range's rows read into their slots. Anything unusual
// leaves the range to be read again in order, which then says exactly what a
// read on one thread says.
void read_range_apart(RowRange& range, const TableRead& table, std::int32_t row_lines) {
  LineReader lines(std::move(range.text));
  range.minutes.clear();
  range.hours.clear();
  range.said.clear();
  range.said_ends.clear();
  try {
    lines.set_line_number(range.first_line - 1);
    RowTile tile = table.tile;
    tile.move_to_row(static_cast<std::size_t>(range.first_row - 1));
    range.read_apart = table.date
                           ? read_dated_range(range, lines, tile, table.series_total)
                           : read_timed_range(range, lines, tile, table.series_total, row_lines);
    tile.hand_over();
  } catch (...) {
    range.read_apart = false;
  }
  range.text = lines.take_text();
}

// A range that did not read apart: the rows are read in order from its first.
struct ReadOnFrom {
  std::int32_t row;
  long line;
};

// Takes a range read apart in order: its step times and progress lines.
void join_range(TableRead& table, const RowRange& range) {
  if (!range.read_apart) {
    throw ReadOnFrom{range.first_row, range.first_line};
  }
  std::size_t said_from = 0;
  for (std::int32_t r = 0; r < range.rows; ++r) {
    const std::int32_t j = range.first_row + r;
    const auto i = static_cast<std::size_t>(r);
    if (table.date) {
      table.run.say(std::string_view(range.said).substr(said_from, range.said_ends[i] - said_from));
      said_from = range.said_ends[i];
      set_step_time(table.store, j,
                    static_cast<float>(60.0 * (range.hours[i] - table.first_hours)));
    } else {
      set_step_time(table.store, j, range.minutes[i]);
    }
  }
}

// The n rows on `threads` worker threads. The first row is read here: the
// lines it takes are taken to be every row's. Ranges of rows that many
// lines each are copied out in turn and read apart; the first range that
// does not read so, and every row after it, are read here in order, once
// every range before it is taken.
void read_rows_in_ranges(TableRead& table, LineReader& lines, std::int32_t n, int threads) {
  const long before = lines.line_number();
  read_rows(table, lines, 1, 1);
  const auto row_lines = static_cast<std::int32_t>(lines.line_number() - before);
  table.tile.move_to_row(1);
  const std::size_t row_bytes = (lines.current().size() + 1) * static_cast<std::size_t>(row_lines);
  const auto range_rows =
      static_cast<std::int32_t>(std::clamp<std::size_t>(k_part_bytes / row_bytes, 1, 1 << 20));
  const auto ranges = static_cast<std::size_t>((n - 2) / range_rows + 1);
  std::vector<RowRange> slots(static_cast<std::size_t>(threads) + 1);
  try {
    run_parts_in_order(
        threads, slots.size(), ranges,
        [&](std::size_t k, std::size_t s) {
          RowRange& range = slots[s];
          range.first_row = 2 + static_cast<std::int32_t>(k) * range_rows;
          range.rows = std::min(range_rows, n - range.first_row + 1);
          range.first_line = lines.line_number() + 1;
          range.text.clear();
          lines.copy_lines(static_cast<long>(range.rows) * row_lines, range.text);
        },
        [&](std::size_t, std::size_t s) { read_range_apart(slots[s], table, row_lines); },
        [&](std::size_t, std::size_t s) { join_range(table, slots[s]); });
  } catch (const ReadOnFrom& from) {
    lines.rewind();
    lines.skip_to(from.line - 1);
    table.tile.move_to_row(static_cast<std::size_t>(from.row - 1));
    read_rows(table, lines, from.row, n);
  }
}

// The n rows of the table into series 1 .. series_total, and the step times:
// in ranges on several threads where the run has them and the file is large.
void read_value_rows(const ReaderRun& run, LineReader& lines, HydrographStore& store, bool date,
                     std::int32_t series_total, std::int32_t n) {
  constexpr std::int32_t k_tile_rows = 16;
  // Every series is given its n slots here, at once.
  RowTile tile(store, 1, series_total, 1, k_tile_rows, k_limits, n);
  TableRead table{run, store, date, series_total, std::move(tile), 0.0, {}, {}};
  if (n > 1) {
    const PartThreads threads(run);
    if (threads.count() > 1) {
      read_rows_in_ranges(table, lines, n, threads.count());
      table.tile.hand_over();
      return;
    }
  }
  read_rows(table, lines, 1, n);
  table.tile.hand_over();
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
