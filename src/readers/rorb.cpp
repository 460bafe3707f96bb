#include "readers/rorb.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "readers/read_in_parts.h"
#include "store/row_tile.h"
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

constexpr std::string_view k_block_rows =
    "A data line with the step, the time and at least one flow of RORB hydrographs";

// Starts the block's hydrographs, named from its header: as many as its first
// data line has flows. Returns their number.
int start_block_series(ReaderRun& run, const std::string& header, std::string_view first_line,
                       long header_number) {
  // A line that is not a table row would give no hydrographs, or fewer than
  // none; it is refused rather than read as an empty block.
  const int k = count_numbers(first_line) - 2;
  if (k <= 0) {
    expected_after_line(*run.lines, header_number, k_block_rows);
  }
  if (run.store.series_count + k > k_max_series) {
    limit_exceeded(k_max_series, k_limits.series);
  }
  std::vector<std::string> names = header_names(header, k);
  for (const std::string& name : names) {
    start_series(run.store, name, k_limits);
  }
  run.say("...Reading RORB Hydrographs " + std::string(rtrim(names.front())) + " to " +
          std::string(rtrim(names.back())) + "\n");
  return k;
}

// Series c+1 .. c+k get room for as many values as series c holds: blocks of
// a file are usually equally long.
void reserve_like_block_before(HydrographStore& store, std::int32_t c, int k) {
  if (c > 0) {
    const auto expected = static_cast<std::size_t>(store.at(c).count);
    for (int q = 1; q <= k; ++q) {
      store.at(c + q).values.reserve(expected);
    }
  }
}

// The data lines from `line` on into series c+1 .. c+k and the step times,
// the first of them the block's row rows_before + 1; returns the number of
// the last, with `more` false when the file ended them.
std::int32_t read_block_rows(ReaderRun& run, std::string_view line, std::int32_t c, int k,
                             bool& more, std::int32_t rows_before = 0) {
  LineReader& lines = *run.lines;
  HydrographStore& store = run.store;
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
  // The flows are handed to the series a thousand rows at a time.
  RowTile tile(store, c + 1, k, 0, 1024, k_limits);
  std::int32_t j = rows_before;
  more = true;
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
    std::copy(row.begin() + 1, row.end(), tile.row());
    tile.keep_row();
    set_step_time(store, j, 60.0f * row[0]);
    if (!lines.next(line)) {
      more = false;
      break;
    }
  }
  tile.hand_over();
  return j;
}

// A series that had to grow (the first block) gives back what it did not
// fill.
void close_block_series(HydrographStore& store, std::int32_t c, int k) {
  for (int q = 1; q <= k; ++q) {
    store.at(c + q).values.shrink_to_fit();
    close_series(store, store.at(c + q));
  }
}

// Reads the block whose header line is the current line. True when a line
// of the file ended its data lines (that line is then the current line);
// false when the file ended.
bool read_block(ReaderRun& run, std::string_view header_line) {
  LineReader& lines = *run.lines;
  HydrographStore& store = run.store;
  const std::string header(header_line);
  const long header_number = lines.line_number();
  std::string_view line;
  if (!lines.next(line)) {
    expected_after_line(lines, header_number, k_block_rows);
  }
  const std::int32_t c = store.series_count;
  const int k = start_block_series(run, header, line, header_number);
  reserve_like_block_before(store, c, k);
  bool more = true;
  if (read_block_rows(run, line, c, k, more) == 0) {
    expected_after_line(lines, header_number, k_block_rows);
  }
  close_block_series(store, c, k);
  return more;
}

// Hands each block's header line to `take_block`, from the header line
// `line`, the current line, to the end of the file; `take_block` is false
// when the file ended in its block. The line that ends a block's data is
// looked at as the next header, so a block written straight below the one
// before is not lost.
template <typename TakeBlock>
void for_each_block(LineReader& lines, std::string_view line, TakeBlock&& take_block) {
  for (;;) {
    if (has_flag(line, "Hyd")) {
      if (!take_block(line)) {
        return;
      }
      line = lines.current();
      continue;
    }
    if (!lines.next(line)) {
      return;
    }
  }
}

// Reads the blocks from the header line `line`, the current line, on.
void read_blocks(ReaderRun& run, std::string_view line) {
  for_each_block(*run.lines, line, [&](std::string_view header) { return read_block(run, header); });
}

// A range of a block's data lines, parsed apart into its flows and times
// and joined onto the block's series in order. The block is started (its
// series named, its message said) when its first range is joined.
class RorbRows final : public FilePart {
 public:
  // Where the range starts its block: the header and the first data line.
  bool starts_block = false;
  std::string header;
  long header_line = 0;
  std::string first_line;
  bool ends_block = false;
  std::int32_t rows_before = 0;  // of the block, before the range
  std::int32_t rows = 0;
  int k = 0;  // flows to a row
  // The block's first series less one, set when its first range is joined.
  std::int32_t* block_start = nullptr;
  // Filled by the worker: the flows series by series, the times in minutes.
  std::vector<float> flows;
  std::vector<float> times;

  void read(ReaderRun& run, bool apart) override {
    run.lines->set_line_number(chains.front().first_line - 1);
    if (apart) {
      parse_rows(*run.lines);
      return;
    }
    std::string_view line;
    run.lines->next(line);
    bool more = true;
    read_block_rows(run, line, *block_start, k, more, rows_before);
  }

  void join(ReaderRun& run) override {
    HydrographStore& store = run.store;
    if (starts_block) {
      *block_start = store.series_count;
      start_block_series(run, header, first_line, header_line);
      reserve_like_block_before(store, *block_start, k);
    }
    if (read_apart) {
      join_rows(store);
    } else {
      read_again_in_order(run, *this);
    }
    if (ends_block) {
      close_block_series(store, *block_start, k);
    }
  }

 private:
  // Only rows of plain fields are read apart: a field left empty takes what
  // a row of the block before held at that step.
  void parse_rows(LineReader& lines) {
    if (rows_before + rows > k_max_values) {
      throw ReadInOrder{};
    }
    const auto count = static_cast<std::size_t>(rows);
    flows.resize(count * static_cast<std::size_t>(k));
    times.resize(count);
    std::vector<float> row(static_cast<std::size_t>(k) + 1);
    std::string_view line;
    for (std::size_t r = 0; r < count && lines.next(line); ++r) {
      if (!read_plain_row(line, row.data(), k + 1)) {
        throw ReadInOrder{};
      }
      times[r] = 60.0f * row[0];
      for (std::size_t q = 0; q < static_cast<std::size_t>(k); ++q) {
        flows[q * count + r] = row[q + 1];
      }
    }
  }

  void join_rows(HydrographStore& store) {
    const auto count = static_cast<std::size_t>(rows);
    for (int q = 0; q < k; ++q) {
      const ValueSlots slots = append_values(store.at(*block_start + q + 1), rows, false, k_limits);
      std::copy_n(flows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(q) * count),
                  count, slots.values.begin());
    }
    for (std::int32_t r = 0; r < rows; ++r) {
      set_step_time(store, rows_before + r + 1, times[static_cast<std::size_t>(r)]);
    }
  }
};

// Hands out the data lines of the block whose header is the current line, in
// ranges of k_part_bytes. A block whose first line is no data line, or holds
// no flows, is read here, in order, to give its fault. True when a line
// ended the block (that line is then the current line); false when the file
// ended.
bool hand_out_block(ReaderRun& run, std::string_view header_text, PartPipeline& pipeline,
                    std::int32_t& block_start) {
  LineReader& lines = *run.lines;
  const std::string header(header_text);
  const long header_line = lines.line_number();
  std::string_view line;
  if (!lines.next(line) || !is_data_line(line) || count_numbers(line) - 2 <= 0) {
    pipeline.join_all();
    if (lines.line_number() > header_line) {
      lines.step_back();
    }
    return read_block(run, header);
  }
  const int k = count_numbers(line) - 2;
  std::int32_t rows_before = 0;
  bool ended = false;
  bool more = true;
  while (!ended) {
    auto part = pipeline.new_part<RorbRows>();
    part->chains.push_back({lines.line_number(), 1});
    part->starts_block = rows_before == 0;
    if (part->starts_block) {
      part->header = header;
      part->header_line = header_line;
      part->first_line.assign(line);
    }
    part->rows_before = rows_before;
    part->k = k;
    part->block_start = &block_start;
    do {
      append_line(part->text, line);
      ++part->rows;
      more = lines.next(line);
      ended = !more || !is_data_line(line);
    } while (!ended && part->text.size() < k_part_bytes);
    part->ends_block = ended;
    rows_before += part->rows;
    pipeline.start(std::move(part));
  }
  return more;
}

// read_blocks with the blocks' rows parsed on `threads` threads.
void read_blocks_in_parts(ReaderRun& run, std::string_view line, int threads) {
  std::int32_t block_start = 0;
  PartPipeline pipeline(run, threads);
  for_each_block(*run.lines, line, [&](std::string_view header) {
    return hand_out_block(run, header, pipeline, block_start);
  });
  pipeline.join_all();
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

  const PartThreads threads(run);
  if (threads.count() > 1) {
    read_blocks_in_parts(run, line, threads.count());
  } else {
    read_blocks(run, line);
  }
  enter_series_peaks(run.store, k_limits);
  run.say("...Finished Extracting Data\n");
}

}  // namespace flowpack
