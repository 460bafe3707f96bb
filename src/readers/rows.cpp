#include "readers/rows.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "readers/read_in_parts.h"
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

// The numbers on a row as the block's loop counts them: a row of plain
// numbers is counted and read into `plain` in one pass (`read` then says
// so), any other row only counted. Fewer than 1 ends the block.
int numbers_on_row(std::string_view row, std::vector<float>& plain, bool& read) {
  int k = read_plain_reals(row, plain.data(), static_cast<int>(plain.size()));
  read = k >= 0;
  if (!read) {
    k = count_numbers(row);
  }
  return k;
}

// Reads the rows of the block whose first row is `row`, the line read last.
// False when the file ended. `plain` is room for a row of plain numbers,
// which is then copied; any other row is read by the general rules.
bool read_block(ReaderRun& run, Series& series, std::string_view row, std::vector<float>& plain) {
  LineReader& lines = *run.lines;
  for (;;) {
    bool read = false;
    const int k = numbers_on_row(row, plain, read);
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

// Reads the blocks from the current line to the end of the file.
void read_row_blocks(ReaderRun& run, std::vector<float>& plain) {
  LineReader& lines = *run.lines;
  std::string_view line;
  std::string tab_free;
  std::string title;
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

// A part of a large file: lines from one that starts no block's rows (the
// line after a row that ends a block, which the loop above then takes as
// the next title or passes over as blank) on to a row. Whichever way the
// row before that line was read (as a block's row or as a block's first
// row), the reader is then looking for a title: a part read apart from there
// reads what a read in one piece does.
class RowsPart final : public FilePart {
 public:
  void read(ReaderRun& run, bool /*apart*/) override {
    run.lines->set_line_number(chains.front().first_line - 1);
    std::vector<float> plain(static_cast<std::size_t>(k_max_values));
    read_row_blocks(run, plain);
  }
};

// Whether a part may end before `line`, the row before it being `last`:
// `line` ends a block and `last` would be read as a row of one.
bool part_ends_between(std::string_view last, std::string_view line, std::vector<float>& plain) {
  bool read = false;
  if (starts_like_number(line) || numbers_on_row(line, plain, read) >= 1) {
    return false;
  }
  std::string tab_free(last);
  return !blank(tab_free) && is_first_row(tab_free, last);
}

// The file handed out in parts of whole blocks to `threads` threads.
void read_rows_in_parts(ReaderRun& run, int threads) {
  LineReader& lines = *run.lines;
  PartPipeline pipeline(run, threads);
  PartUnderWay<RowsPart> part(pipeline);
  std::vector<float> plain(static_cast<std::size_t>(k_max_values));
  std::size_t last_start = 0;  // the part's last line, in its text
  std::size_t last_size = 0;
  std::string_view line;
  while (lines.next(line)) {
    if (!part.empty() && part.get().text.size() >= k_part_bytes &&
        part_ends_between({part.get().text.data() + last_start, last_size}, line, plain)) {
      part.send();
    }
    RowsPart& to = part.get();
    if (to.chains.empty()) {
      to.chains.push_back({lines.line_number(), 1});
    }
    last_start = to.text.size();
    last_size = line.size();
    append_line(to.text, line);
  }
  part.finish();
}

}  // namespace

void read_rows(ReaderRun& run) {
  const PartThreads threads(run);
  if (threads.count() > 1) {
    read_rows_in_parts(run, threads.count());
    return;
  }
  // A row longer than a series may be is left to the general path, which
  // reports the limit.
  std::vector<float> plain(static_cast<std::size_t>(k_max_values));
  read_row_blocks(run, plain);
}

}  // namespace flowpack
