#include "writers/value_cells.h"

#include <cstring>
#include <vector>

#include "store/time_axis.h"

namespace flowpack {

namespace {

// What a row needs of one series, gathered once for all rows.
struct Column {
  const float* values;
  const float* locals;
  std::int64_t value_count;
  std::int64_t local_count;
  std::int32_t first_step;
  std::int32_t last_step;
};

char* put_time(char* out, float minutes, bool hours) {
  return hours ? put_fixed(out, minutes / 60.0f, 12, 4) : put_fixed(out, minutes, 12, 2);
}

// One row's cells for one file, written straight into its buffer.
char* put_cells(char* out, const std::vector<Column>& columns, std::int32_t p, bool local) {
  for (const Column& column : columns) {
    *out++ = ',';
    if (p < column.first_step || p > column.last_step) {
      std::memset(out, ' ', 12);
      out += 12;
      continue;
    }
    // A series' first value belongs at its first step JS, so a series that
    // starts later than the axis keeps its own first value there; a slot
    // never written reads as zero.
    std::int64_t k = static_cast<std::int64_t>(p) - column.first_step;
    const float* values = local ? column.locals : column.values;
    std::int64_t count = local ? column.local_count : column.value_count;
    out = put_fixed(out, k < count ? values[k] : 0.0f, 12, 3);
  }
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

// A row is at most 12 + 13 x 10000 + 2 characters (the series limit), well
// within what the buffer hands out at once.
void put_row(OutputFile& file, const std::vector<Column>& columns, std::int32_t p, float t,
             bool hours, bool local) {
  char* out = file.claim(12 + 13 * columns.size() + 2);
  out = put_time(out, t, hours);
  file.release(put_cells(out, columns, p, local));
}

}  // namespace

void write_value_rows(const HydrographStore& store, std::int32_t first, std::int32_t last,
                      bool hours, OutputFile& main, OutputFile* local) {
  std::vector<Column> columns;
  for (std::int32_t i = first; i <= last; ++i) {
    const Series& series = store.at(i);
    columns.push_back({series.values.data(), series.local_values.data(),
                       static_cast<std::int64_t>(series.values.size()),
                       static_cast<std::int64_t>(series.local_values.size()), series.first_step, series.last_step});
  }
  for (std::int32_t p = 1; p <= store.axis.steps; ++p) {
    float t = store.axis.time_of(p);
    put_row(main, columns, p, t, hours, false);
    if (local != nullptr) {
      put_row(*local, columns, p, t, hours, true);
    }
  }
}

}  // namespace flowpack
