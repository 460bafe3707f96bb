#include "writers/value_cells.h"

#include <vector>

#include "driver/time_base.h"

namespace flowpack {

namespace {

// What a row needs of one series, gathered once for all rows.
struct Column {
  const float* values;
  const float* locals;
  std::int64_t value_count;
  std::int64_t local_count;
  std::int32_t js;
  std::int32_t je;
};

void put_time(OutputFile& file, float minutes, bool hours) {
  if (hours) {
    file.fixed(minutes / 60.0f, 12, 4);
  } else {
    file.fixed(minutes, 12, 2);
  }
}

}  // namespace

void write_value_rows(const HydrographStore& store, std::int32_t first, std::int32_t last,
                      bool hours, OutputFile& main, OutputFile* local) {
  std::vector<Column> columns;
  for (std::int32_t i = first; i <= last; ++i) {
    const Series& series = store.at(i);
    columns.push_back({series.s.data(), series.sloc.data(),
                       static_cast<std::int64_t>(series.s.size()),
                       static_cast<std::int64_t>(series.sloc.size()), series.js, series.je});
  }
  for (std::int32_t p = 1; p <= store.ninc; ++p) {
    float t = step_time(store, p);
    put_time(main, t, hours);
    if (local != nullptr) {
      put_time(*local, t, hours);
    }
    for (const Column& column : columns) {
      if (p < column.js || p > column.je) {
        main.blank_cell(12);
        if (local != nullptr) {
          local->blank_cell(12);
        }
        continue;
      }
      // A series' first value belongs at its first step JS, so a series
      // that starts later than the axis keeps its own first value there; a
      // slot never written reads as zero.
      std::int64_t k = static_cast<std::int64_t>(p) - column.js;
      main.fixed_cell(k < column.value_count ? column.values[k] : 0.0f, 12, 3);
      if (local != nullptr) {
        local->fixed_cell(k < column.local_count ? column.locals[k] : 0.0f, 12, 3);
      }
    }
    main.end_record();
    if (local != nullptr) {
      local->end_record();
    }
  }
}

}  // namespace flowpack
