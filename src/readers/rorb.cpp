#include "readers/rorb.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/free_format.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr LimitTexts k_limits{" RORB time-series allowed.", " points in a RORB time-series.",
                              " RORB maximum/minimum records allowed."};
constexpr std::size_t k_name_width = 10;

// A row of the table starts like a number once its leading blanks are gone.
bool is_data_line(std::string_view line) {
  return starts_like_number(line);
}

// A row of plain fields, the step as a plain whole number and then exactly
// n plain decimals, read into values[0..n) in one pass. False for any other
// row (nothing is then known of values), which read_list takes.
bool read_plain_row(std::string_view line, float* values, int n) {
  std::size_t pos = line.find_first_not_of(' ');
  const std::size_t digits_start = pos;
  while (pos < line.size() && is_digit(line[pos])) {
    ++pos;
  }
  if (pos == digits_start || pos - digits_start > 9 || pos >= line.size() || line[pos] != ' ') {
    return false;
  }
  return read_plain_reals(line.substr(pos), values, n) == n;
}

// The k names of a block. Current RORB output puts 15 characters in front of
// the first name, older output 12, so the names are taken as the words after
// the step and time titles. A header with fewer words than that (names run
// together) falls back to 10-character fields from column 13.
std::vector<std::string> header_names(std::string_view header, int k) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (words.size() < static_cast<std::size_t>(k) + 2) {
    pos = header.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) {
      break;
    }
    std::size_t end = header.find(' ', pos);
    if (end == std::string_view::npos) {
      end = header.size();
    }
    words.push_back(header.substr(pos, end - pos));
    pos = end;
  }
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(k));
  if (words.size() == static_cast<std::size_t>(k) + 2) {
    for (int q = 0; q < k; ++q) {
      names.emplace_back(words[static_cast<std::size_t>(q) + 2].substr(0, k_name_width));
    }
    return names;
  }
  for (int q = 0; q < k; ++q) {
    std::size_t start = 12 + static_cast<std::size_t>(q) * k_name_width;
    std::string_view field =
        start < header.size() ? header.substr(start, k_name_width) : std::string_view{};
    names.emplace_back(trim(field));
  }
  return names;
}

// Reads the block whose header line is the current line. True when a line
// of the file ended its data lines (that line is then the current line);
// false when the file ended.
bool read_block(ReaderRun& run, std::string_view header_line) {
  LineReader& lines = *run.lines;
  HydrographStore& store = run.store;
  const std::string header(header_line);
  const long header_number = lines.line_number();
  const std::string_view what_follows =
      "A data line with the step, the time and at least one flow of RORB hydrographs";

  std::string_view line;
  if (!lines.next(line)) {
    expected_after_line(lines, header_number, what_follows);
  }
  // A line that is not a table row would give no hydrographs, or fewer than
  // none; it is refused rather than read as an empty block.
  int k = count_numbers(line) - 2;
  if (k <= 0) {
    expected_after_line(lines, header_number, what_follows);
  }
  std::int32_t c = store.series_count;
  if (c + k > k_max_series) {
    limit_exceeded(k_max_series, k_limits.series);
  }
  std::vector<std::string> names = header_names(header, k);
  for (const std::string& name : names) {
    start_series(store, name, k_limits);
  }
  run.say("...Reading RORB Hydrographs " + std::string(rtrim(names.front())) + " to " +
                std::string(rtrim(names.back())) + "\n");

  // One row: the step number (not kept), the time and the k flows. A field
  // left empty between commas keeps what the slot held: the time of the
  // step from before, or the 0 of a flow slot cleared for this file.
  std::int32_t step = 0;
  std::vector<float> row(static_cast<std::size_t>(k) + 1, 0.0f);
  std::vector<ListTarget> targets;
  targets.reserve(row.size() + 1);
  targets.push_back(int4_target(step));
  for (float& v : row) {
    targets.push_back(real4_target(v));
  }

  // The flows are gathered a thousand rows at a time and then handed to the
  // series, each written straight along. Blocks of a file are usually
  // equally long, so each series is given room for as many values as the
  // block before at once; a series that still had to grow (the first block)
  // gives back what it did not fill once the block's length is known.
  constexpr std::int32_t k_rows_at_once = 1024;
  if (c > 0) {
    const auto expected = static_cast<std::size_t>(store.at(c).count);
    for (int q = 1; q <= k; ++q) {
      store.at(c + q).values.reserve(expected);
    }
  }
  std::vector<float> flows;
  flows.reserve(static_cast<std::size_t>(k) * k_rows_at_once);
  std::int32_t j = 0;
  std::int32_t handed = 0;
  auto hand_over = [&] {
    const std::int32_t rows = j - handed;
    for (int q = 1; q <= k; ++q) {
      float* values = append_values(store.at(c + q), rows, false, k_limits).values.data();
      const float* flow = flows.data() + (q - 1);
      for (std::int32_t r = 0; r < rows; ++r, flow += k) {
        values[r] = *flow;
      }
    }
    flows.clear();
    handed = j;
  };
  bool more = true;
  while (is_data_line(line)) {
    ++j;
    auto slot = static_cast<std::size_t>(j - 1);
    if (!read_plain_row(line, row.data(), k + 1)) {
      row[0] = slot < store.read_times.size() ? store.read_times[slot] : 0.0f;
      std::fill(row.begin() + 1, row.end(), 0.0f);
      if (read_list(line, targets) != ListStatus::ok) {
        read_error(lines);
      }
    }
    if (j > k_max_values) {
      limit_exceeded(k_max_values, k_limits.values);
    }
    flows.insert(flows.end(), row.begin() + 1, row.end());
    if (j - handed == k_rows_at_once) {
      hand_over();
    }
    set_step_time(store, j, 60.0f * row[0]);
    if (!lines.next(line)) {
      more = false;
      break;
    }
  }
  if (j == 0) {
    expected_after_line(lines, header_number, what_follows);
  }
  hand_over();
  for (int q = 1; q <= k; ++q) {
    store.at(c + q).values.shrink_to_fit();
  }
  for (int q = 1; q <= k; ++q) {
    close_series(store, store.at(c + q));
  }
  return more;
}

}  // namespace

void read_rorb(ReaderRun& run) {
  LineReader& lines = *run.lines;
  std::string_view line;

  // Without the summary table nothing would be converted; an empty output
  // must not pass for a converted file.
  if (!lines.find([](std::string_view l) { return has_flag(l, "Hydrograph summary"); }, line)) {
    nothing_of_kind("RORB hydrograph table", "no \"Hydrograph summary\" line");
  }
  if (!lines.find(
          [](std::string_view l) { return has_flag(l, "Hyd001") || has_flag(l, "Hyd0001"); },
          line)) {
    input_error(
        "\nERROR - Could not find a \"Hyd001\" or \"Hyd0001\" header line after the hydrograph "
        "summary in RORB .out file\n",
        lines, 0);
  }

  // The line that ends a block's data is looked at as the next header, so a
  // block written straight below the one before is not lost.
  for (;;) {
    if (has_flag(line, "Hyd")) {
      if (!read_block(run, line)) {
        break;
      }
      line = lines.current();
      continue;
    }
    if (!lines.next(line)) {
      break;
    }
  }

  enter_series_peaks(run.store, k_limits);
  run.say("...Finished Extracting Data\n");
}

}  // namespace flowpack
