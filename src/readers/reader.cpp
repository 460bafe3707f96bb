#include "readers/reader.h"

#include <string>

#include "support/console.h"
#include "support/number_format.h"
#include "support/text.h"
#include "support/units.h"

namespace flowpack {

void read_error(const LineReader& lines) {
  console_write("ERROR - Reading input file at line" + int_field(lines.line_number(), 12) + "\n");
  exits(1);
}

void expected_after_line(long line_number, std::string_view what) {
  console_write("\nERROR - " + std::string(what) + " expected after line " +
                ainteger(static_cast<std::int32_t>(line_number)) + "\n");
  exits(1);
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool parse_target(const ListTarget& target, std::string_view field) {
  switch (target.kind) {
    case ListTarget::Kind::real4:
      return parse_real4(field, *static_cast<float*>(target.ptr));
    case ListTarget::Kind::int4:
      return parse_int4(field, *static_cast<std::int32_t*>(target.ptr));
    case ListTarget::Kind::skip: {
      float ignored = 0.0f;
      return parse_real4(field, ignored);
    }
    case ListTarget::Kind::real8:
    case ListTarget::Kind::text:
      break;
  }
  return false;
}

}  // namespace

ListStatus read_row(std::string_view line, std::span<const ListTarget> targets,
                    LineSource* more) {
  std::size_t filled = 0;
  bool after_value = false;
  for (;;) {
    const std::size_t line_filled = filled;
    const bool line_after_value = after_value;
    std::size_t pos = 0;
    bool plain = true;
    while (plain && filled < targets.size()) {
      while (pos < line.size() && is_blank(line[pos])) {
        ++pos;
      }
      if (pos == line.size()) {
        break;
      }
      const std::size_t start = pos;
      while (pos < line.size() && !is_blank(line[pos])) {
        char c = line[pos];
        if (c == ',' || c == '/' || c == '*' || c == '\'' || c == '"') {
          plain = false;
          break;
        }
        ++pos;
      }
      if (plain && parse_target(targets[filled], line.substr(start, pos - start))) {
        ++filled;
        after_value = true;
      } else {
        plain = false;
      }
    }
    if (!plain) {
      // The full reader takes over at the start of this line. Its state
      // there is the one left by plain fields: after a value, so a comma
      // that opens the line only separates.
      std::string_view rest = line;
      std::size_t first = rest.find_first_not_of(" \t");
      if (line_after_value && first != std::string_view::npos && rest[first] == ',') {
        rest.remove_prefix(first + 1);
      }
      return read_list(rest, targets.subspan(line_filled), more);
    }
    if (filled == targets.size()) {
      return ListStatus::ok;
    }
    if (more == nullptr || !more->next_line(line)) {
      return ListStatus::short_line;
    }
  }
}

void set_step_time(HydrographStore& store, std::int32_t j, float minutes) {
  auto k = static_cast<std::size_t>(j - 1);
  if (k >= store.t.size()) {
    store.t.resize(k + 1, 0.0f);
  }
  store.t[k] = minutes;
}

void enter_series_peaks(HydrographStore& store, const LimitTexts& limits) {
  for (std::int32_t i = 1; i <= store.nseries; ++i) {
    const Series& series = store.at(i);
    std::int32_t before = store.npeak();
    std::int32_t k = find_or_add_peak(store, series.id, asame_key(series.id), limits);
    PeakCell& cell = peak_cell(store, k);
    if (store.npeak() > before) {
      cell.q = series.value(1);
      cell.file = store.nfile;
    }
    for (std::int32_t j = 0; j < series.nval; ++j) {
      float v = series.value(j + 1);
      if (v > cell.q) {
        cell.q = v;
        cell.file = store.nfile;
      }
    }
  }
}

}  // namespace flowpack
