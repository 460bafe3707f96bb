#include "readers/reader.h"

#include <string>

#include "support/console.h"
#include "support/number_format.h"
#include "support/text.h"
#include "support/units.h"

namespace flowpack {

void read_error(const LineReader& lines) { read_error(lines.line_number()); }

void read_error(long line_number) {
  console_write("ERROR - Reading input file at line" + int_field(line_number, 12) + "\n");
  exits(1);
}

void expected_after_line(long line_number, std::string_view what) {
  console_write("\nERROR - " + std::string(what) + " expected after line " +
                ainteger(static_cast<std::int32_t>(line_number)) + "\n");
  exits(1);
}

void set_step_time(HydrographStore& store, std::int32_t j, float minutes) {
  auto k = static_cast<std::size_t>(j - 1);
  if (k >= store.t.size()) {
    store.t.resize(k + 1, 0.0f);
  }
  store.t[k] = minutes;
}

void enter_series_peak(HydrographStore& store, const Series& series, const LimitTexts& limits) {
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
  if (PeakCell* own = file_peak_cell(store, k)) {
    for (std::int32_t j = 0; j < series.nval; ++j) {
      offer_peak(*own, series.value(j + 1), store.nfile);
    }
  }
}

void enter_series_peaks(HydrographStore& store, const LimitTexts& limits) {
  for (std::int32_t i = 1; i <= store.nseries; ++i) {
    enter_series_peak(store, store.at(i), limits);
  }
}

}  // namespace flowpack
