#include "readers/kolva.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "readers/read_in_parts.h"
#include "support/fixed_field.h"
#include "support/text.h"

namespace flowpack {

namespace {

// The peak table's limit keeps the wording KOLVA users know; the two limits
// of the series table are worded after it.
constexpr LimitTexts k_limits{" KOLVA FF blocks in one file allowed.",
                              " points in a KOLVA FF time-series.",
                              " KOLVA FF time-series allowed."};
constexpr std::array<std::string_view, 5> k_block_types = {"QT", "HT", "HQ", "QH", "RF"};
constexpr std::size_t k_field_width = 10;
constexpr std::int32_t k_fields_per_line = 8;

// Only columns 1-5 decide: a known block type, and no "R" after it, which
// keeps lines such as "HTR" out.
bool is_header(std::string_view line) {
  const std::string type = uppercase(fixed_field(line, 0, 2));
  return std::find(k_block_types.begin(), k_block_types.end(), type) != k_block_types.end() &&
         !has_flag(fixed_field(line, 2, 3), "R");
}

// The block type followed by the block's name. A name that starts like a
// number is the block's number, written with at least five digits
// ("   12" -> "00012"); it must then be a whole number.
bool series_name(std::string_view line, std::string& name) {
  const std::string_view name_field = fixed_field(line, 5, 5);
  name = uppercase(fixed_field(line, 0, 2));
  const std::string_view trimmed = trim(name_field);
  const bool numbered = trimmed.empty() || starts_like_number(trimmed);
  if (!numbered) {
    name += trimmed;
    return true;
  }
  std::int32_t number = 0;
  if (!fixed_int4(name_field, number)) {
    return false;
  }
  name += zero_padded_integer_text(number, 5);
  return true;
}

// The lines of a block of n values after its header: its times, then its
// values, eight to a line.
long lines_per_half(std::int32_t n) { return 1 + (n - 1) / k_fields_per_line; }

// Reads the block whose header is the line read last. Its series is offered
// as a peak only `in_order`: a block read apart has its peak offered when
// its part is joined.
void read_block(ReaderRun& run, std::string_view header, bool in_order = true) {
  LineReader& lines = *run.lines;
  HydrographStore& store = run.store;
  const long header_line = lines.line_number();
  std::int32_t n = 0;
  std::string name;
  if (!fixed_int4(fixed_field(header, 10, 5), n) || !series_name(header, name)) {
    read_error(lines);
  }
  // Without a value the series would have no times at all.
  if (n < 1) {
    input_error("\nERROR - KOLVA block " + name + " at line " +
                    integer_text(static_cast<std::int32_t>(header_line)) + " gives " +
                    integer_text(n) + " values; at least 1 expected\n",
                lines);
  }
  Series& series = start_series(store, name, k_limits);
  const ValueSlots slots = append_values(series, n, true, k_limits);
  run.say("Extracting KOLVA data for " + name + " [" + integer_text(n) + " values]\n");
  const auto count = static_cast<std::size_t>(n);
  // A file that ends inside the block is reported at the block's last line,
  // where the times (or the values) should have ended.
  const long lines_per_block = lines_per_half(n);
  if (!read_fixed_fields(lines, slots.hours.data(), n, k_fields_per_line, k_field_width)) {
    read_error(lines, header_line + lines_per_block);
  }
  if (!read_fixed_fields(lines, slots.values.data(), n, k_fields_per_line, k_field_width)) {
    read_error(lines, header_line + 2 * lines_per_block);
  }
  if (store.read_times.size() < count) {
    store.read_times.resize(count);
  }
  for (std::size_t j = 0; j < count; ++j) {
    store.read_times[j] = 60.0f * series.hours[j];
  }
  close_series(store, series);
  if (in_order) {
    enter_series_peak(store, series, k_limits);
  }
  run.say("...Finished Extracting Data\n");
}

// Reads the blocks from the current line to the end of the file.
void read_kolva_blocks(ReaderRun& run) {
  std::string_view line;
  while (run.lines->next(line)) {
    if (!is_header(line)) {
      continue;
    }
    // A header on the file's last line starts no block: nothing follows
    // that could be its times or values. (Reading on may move the line's
    // text, so the header is kept.)
    const std::string header(line);
    std::string_view after;
    if (!run.lines->next(after)) {
      break;
    }
    run.lines->step_back();
    read_block(run, header);
  }
}

// A part of a large file: whole blocks, each a chain of its own.
class KolvaPart final : public FilePart {
 public:
  void read(ReaderRun& run, bool apart) override {
    std::string_view header;
    for (const BlockChain& chain : chains) {
      run.lines->set_line_number(chain.first_line - 1);
      run.lines->next(header);
      read_block(run, header, !apart);
    }
  }
  // The peaks are offered as the blocks are joined: the joined series must
  // not pass the limit of locations where one by one they would stop short.
  bool may_join(const HydrographStore& store) const override {
    return has_room_for_locations(store.peaks, this->store.series_count);
  }
  void joined(HydrographStore& store, std::int32_t first, std::int32_t count) override {
    for (std::int32_t i = first; i < first + count; ++i) {
      enter_series_peak(store, store.at(i), k_limits);
    }
  }
};

// The file handed out in parts of whole blocks to `threads` threads: the
// header of each block gives the number of its lines, which are passed over
// in bulk. A header without a count of at least 1 is read here, in order,
// to give its fault.
void read_kolva_in_parts(ReaderRun& run, int threads) {
  LineReader& lines = *run.lines;
  PartPipeline pipeline(run, threads);
  PartUnderWay<KolvaPart> part(pipeline);
  std::string_view line;
  std::string header;
  while (lines.next(line)) {
    if (!is_header(line)) {
      continue;
    }
    header.assign(line);
    const long header_line = lines.line_number();
    std::string_view after;
    if (!lines.next(after)) {
      break;
    }
    std::int32_t n = 0;
    if (!fixed_int4(fixed_field(header, 10, 5), n) || n < 1) {
      part.finish();
      lines.step_back();
      read_block(run, header);
      continue;
    }
    KolvaPart& to = part.get();
    to.chains.push_back({header_line, 1});
    append_line(to.text, header);
    append_line(to.text, after);
    // A file that ends inside the block leaves it cut: its part's read
    // reports it.
    lines.copy_lines(2 * lines_per_half(n) - 1, to.text);
    part.send_if_full();
  }
  part.finish();
}

}  // namespace

void read_kolva(ReaderRun& run) {
  const PartThreads threads(run);
  if (threads.count() > 1) {
    read_kolva_in_parts(run, threads.count());
  } else {
    read_kolva_blocks(run);
  }
  if (run.store.series_count == 0) {
    nothing_of_kind("KOLVA block", "no line starting with QT, HT, HQ, QH or RF");
  }
}

}  // namespace flowpack
