#include "readers/rows.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_names.h"
#include "support/free_format.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr LimitTexts k_limits{" row block time-series allowed.",
                              " points in a row block time-series.", ""};
constexpr std::size_t k_title_width = 100;

// A block's first row starts like a number once tabs and leading blanks are
// gone, and holds at least one number. Tabs separate numbers like blanks, so
// the count on the line as read is at least 1 exactly when it is on the
// tab-free line; counting the line as read makes the rows loop below take
// every first row, so the search never sees the same line twice.
bool is_first_row(std::string_view tab_free, std::string_view line) {
  return starts_like_number(tab_free) && count_numbers(line) >= 1;
}

// Reads the rows of the block whose first row is `row`, the line read last.
// False when the file ended. `plain` is room for a row of plain numbers,
// which is counted and read in one pass and then copied; any other row is
// counted first and then read by the general rules.
bool read_block(ReaderRun& run, Series& series, std::string_view row, std::vector<float>& plain) {
  LineReader& lines = *run.lines;
  for (;;) {
    int k = read_plain_reals(row, plain.data(), static_cast<int>(plain.size()));
    const bool read = k >= 0;
    if (!read) {
      k = count_numbers(row);
    }
    if (k < 1) {
      // The line that ended the block is looked at again as the next title.
      lines.step_back();
      return true;
    }
    // An empty field between commas leaves its slot at 0.
    float* values = append_values(series, k, false, k_limits).values.data();
    if (read) {
      std::memcpy(values, plain.data(), static_cast<std::size_t>(k) * sizeof(float));
    } else if (read_reals(row, values, k) != ListStatus::ok) {
      read_error(lines);
    }
    if (!lines.next(row)) {
      return false;
    }
  }
}

}  // namespace

void read_rows(ReaderRun& run) {
  LineReader& lines = *run.lines;
  std::string_view line;
  std::string tab_free;
  std::string title;
  // A row longer than a series may be is left to the general path, which
  // reports the limit.
  std::vector<float> plain(static_cast<std::size_t>(k_max_values));
  for (;;) {
    // The first line that is not blank is the title, even when it is the
    // first row itself.
    title.clear();
    bool title_taken = false;
    bool found = false;
    while (lines.next(line)) {
      tab_free.assign(line);
      if (blank(tab_free)) {
        continue;
      }
      if (!title_taken) {
        title.assign(tab_free, 0, k_title_width);
        title_taken = true;
      }
      if (is_first_row(tab_free, line)) {
        found = true;
        break;
      }
    }
    if (!found) {
      if (run.store.series_count == 0) {
        nothing_of_kind("block of numbers in rows", "no line starting with a number");
      }
      return;
    }
    const std::string_view shown = rtrim(title);
    Series& series =
        start_series(run.store, shown.empty() ? file_stem(run.input_name) : title, k_limits);
    run.say("Extracting row data for " + std::string(shown) + "\n");
    const bool more = read_block(run, series, line, plain);
    close_numbered_series(series);
    if (!more) {
      return;
    }
  }
}

}  // namespace flowpack
