#include "writers/value_cells.h"

#include <algorithm>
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

// Rows are written a tile at a time: the values of k_tile_rows steps of
// every series are first gathered row by row, reading each series
// straight along, so that formatting a row reads one short array instead
// of one place in each of thousands of series (a cache miss apiece).
constexpr std::int32_t k_tile_rows = 8;

// The values of steps first .. first + rows - 1 into tile[t * columns + c];
// cells without a value are left as they were (never written out).
void gather_tile(const std::vector<Column>& columns, std::int32_t first, std::int32_t rows,
                 bool local, std::vector<float>& tile) {
  const std::size_t width = columns.size();
  for (std::size_t c = 0; c < width; ++c) {
    const Column& column = columns[c];
    const std::int32_t from = std::max(first, column.first_step);
    const std::int32_t to = std::min(first + rows - 1, column.last_step);
    // A series' first value belongs at its first step, so a series that
    // starts later than the axis keeps its own first value there; a slot
    // never written reads as zero.
    const float* values = local ? column.locals : column.values;
    const std::int64_t count = local ? column.local_count : column.value_count;
    for (std::int32_t p = from; p <= to; ++p) {
      const std::int64_t k = static_cast<std::int64_t>(p) - column.first_step;
      tile[static_cast<std::size_t>(p - first) * width + c] = k < count ? values[k] : 0.0f;
    }
  }
}

// Cells of columns [from, to) of one row, written straight into the file's
// buffer: "," and the value, or "," and blanks where the series has no
// value at step p.
char* put_cells(char* out, const std::vector<Column>& columns, std::size_t from, std::size_t to,
                std::int32_t p, const float* row) {
  for (std::size_t c = from; c < to; ++c) {
    const Column& column = columns[c];
    *out++ = ',';
    if (p < column.first_step || p > column.last_step) {
      std::memset(out, ' ', 12);
      out += 12;
    } else {
      out = put_fixed(out, row[c], 12, 3);
    }
  }
  return out;
}

// A row is claimed from the buffer a few thousand cells at a time, so that
// a row of any number of series fits in it.
void put_row(OutputFile& file, const std::vector<Column>& columns, std::int32_t p, float t,
             bool hours, const float* row) {
  constexpr std::size_t k_piece = 4096;
  char* out = file.claim(12 + 13 * std::min(columns.size(), k_piece) + 2);
  out = put_time(out, t, hours);
  for (std::size_t c = 0; c < columns.size(); c += k_piece) {
    if (c > 0) {
      file.release(out);
      out = file.claim(13 * k_piece + 2);
    }
    out = put_cells(out, columns, c, std::min(columns.size(), c + k_piece), p, row);
  }
  *out++ = '\r';
  *out++ = '\n';
  file.release(out);
}

}  // namespace

void write_value_rows(const HydrographStore& store, std::int32_t first, std::int32_t last,
                      bool hours, OutputFile& main, OutputFile* local) {
  std::vector<Column> columns;
  for (std::int32_t i = first; i <= last; ++i) {
    const Series& series = store.at(i);
    columns.push_back({series.values.data(), series.local_values.data(),
                       static_cast<std::int64_t>(series.values.size()),
                       static_cast<std::int64_t>(series.local_values.size()), series.first_step,
                       series.last_step});
  }
  const std::size_t width = columns.size();
  std::vector<float> tile(width * k_tile_rows);
  std::vector<float> local_tile(local != nullptr ? tile.size() : 0);
  const std::int32_t first_series = first;
  const std::int32_t last_series = last;
  for (std::int32_t first = 1; first <= store.axis.steps; first += k_tile_rows) {
    const std::int32_t rows = std::min(k_tile_rows, store.axis.steps - first + 1);
    if (store.value_source && width > 0) {
      // Series without values of their own cover every step.
      store.value_source->rows(first, rows, first_series, last_series, tile.data());
    } else {
      gather_tile(columns, first, rows, false, tile);
    }
    if (local != nullptr) {
      gather_tile(columns, first, rows, true, local_tile);
    }
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::int32_t p = first + r;
      const float t = store.axis.time_of(p);
      const std::size_t at = static_cast<std::size_t>(r) * width;
      put_row(main, columns, p, t, hours, tile.data() + at);
      if (local != nullptr) {
        put_row(*local, columns, p, t, hours, local_tile.data() + at);
      }
    }
  }
}

}  // namespace flowpack
