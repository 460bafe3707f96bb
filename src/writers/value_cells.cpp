#include "writers/value_cells.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "store/time_axis.h"
#include "support/ordered_parts.h"
#include "support/thread_budget.h"
#include "writers/row_parts.h"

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

// What every row of an output needs: the columns, and where their values
// come from.
struct RowsOf {
  const HydrographStore& store;
  std::vector<Column> columns;
  std::int32_t first_series;
  std::int32_t last_series;
  bool hours;
  bool streamed;  // the values come from the store's value source
};

// The values of rows first .. first + rows - 1 (at most a tile, or the
// whole of a part for a value source) into `tile`; the value source gives
// its rows in order only, so the parts ask it in turn.
void fill_tile(const RowsOf& of, std::int32_t first, std::int32_t rows, std::vector<float>& tile) {
  if (of.streamed) {
    // Series without values of their own cover every step.
    of.store.value_source->rows(first, rows, of.first_series, of.last_series, tile.data());
  } else {
    gather_tile(of.columns, first, rows, false, tile);
  }
}

// Rows first .. first + rows - 1, their values at row r of `values` and
// `locals`.
void put_tile_rows(const RowsOf& of, std::int32_t first, std::int32_t rows, const float* values,
                   const float* locals, OutputFile& main, OutputFile* local) {
  const std::size_t width = of.columns.size();
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::int32_t p = first + r;
    const float t = of.store.axis.time_of(p);
    const std::size_t at = static_cast<std::size_t>(r) * width;
    put_row(main, of.columns, p, t, of.hours, values + at);
    if (local != nullptr) {
      put_row(*local, of.columns, p, t, of.hours, locals + at);
    }
  }
}

// A part of the rows formatted on a worker: its value-source rows (read in
// the part's turn), a tile for the others, and its text.
struct RowPart {
  std::int32_t first = 1;
  std::int32_t rows = 0;
  std::vector<float> source;
  std::vector<float> tile;
  std::vector<float> local_tile;
  OutputFile main{OutputFile::InMemory{}, k_part_chars + (1 << 16)};
  std::optional<OutputFile> local;
};

void format_part(const RowsOf& of, RowPart& part, bool with_local) {
  part.main.clear();
  if (with_local) {
    part.local->clear();
  }
  for (std::int32_t first = part.first; first < part.first + part.rows; first += k_tile_rows) {
    const std::int32_t rows = std::min(k_tile_rows, part.first + part.rows - first);
    const float* values = part.source.data();
    if (of.streamed) {
      values += static_cast<std::size_t>(first - part.first) * of.columns.size();
    } else {
      gather_tile(of.columns, first, rows, false, part.tile);
      values = part.tile.data();
    }
    if (with_local) {
      gather_tile(of.columns, first, rows, true, part.local_tile);
    }
    put_tile_rows(of, first, rows, values, part.local_tile.data(), part.main,
                  with_local ? &*part.local : nullptr);
  }
}

// The rows in parts on `threads` threads, written in order by this one.
void write_rows_in_parts(const RowsOf& of, int threads, OutputFile& main, OutputFile* local) {
  const std::size_t width = of.columns.size();
  const std::size_t row_chars = (14 + 13 * width) * (local != nullptr ? 2 : 1);
  const std::int32_t per_part = rows_per_part(row_chars, k_tile_rows);
  const std::int32_t steps = of.store.axis.steps;
  const auto parts = static_cast<std::size_t>((steps - 1) / per_part + 1);
  std::vector<RowPart> slots(parts_in_flight(threads));
  for (RowPart& part : slots) {
    part.source.resize(of.streamed ? static_cast<std::size_t>(per_part) * width : 0);
    part.tile.resize(of.streamed ? 0 : width * k_tile_rows);
    part.local_tile.resize(local != nullptr ? width * k_tile_rows : 0);
    if (local != nullptr) {
      part.local.emplace(OutputFile::InMemory{}, k_part_chars + (1 << 16));
    }
  }
  run_parts_in_order(
      threads, slots.size(), parts,
      [&](std::size_t k, std::size_t s) {
        RowPart& part = slots[s];
        part.first = 1 + static_cast<std::int32_t>(k) * per_part;
        part.rows = std::min(per_part, steps - part.first + 1);
        if (of.streamed) {
          fill_tile(of, part.first, part.rows, part.source);
        }
      },
      [&](std::size_t, std::size_t s) { format_part(of, slots[s], local != nullptr); },
      [&](std::size_t, std::size_t s) {
        main.formatted(slots[s].main.contents());
        if (local != nullptr) {
          local->formatted(slots[s].local->contents());
        }
      });
}

}  // namespace

void write_value_rows(const HydrographStore& store, std::int32_t first, std::int32_t last,
                      bool hours, OutputFile& main, OutputFile* local) {
  RowsOf of{store, {}, first, last, hours, store.value_source != nullptr && last >= first};
  for (std::int32_t i = first; i <= last; ++i) {
    const Series& series = store.at(i);
    of.columns.push_back({series.values.data(), series.local_values.data(),
                          static_cast<std::int64_t>(series.values.size()),
                          static_cast<std::int64_t>(series.local_values.size()), series.first_step,
                          series.last_step});
  }
  const std::size_t width = of.columns.size();
  const double chars = static_cast<double>(store.axis.steps) * static_cast<double>(14 + 13 * width) *
                       (local != nullptr ? 2 : 1);
  if (chars >= k_parts_from_chars) {
    const SpareThreads spare(k_most_threads);
    if (spare.count() > 0) {
      write_rows_in_parts(of, spare.count() + 1, main, local);
      return;
    }
  }
  std::vector<float> tile(width * k_tile_rows);
  std::vector<float> local_tile(local != nullptr ? tile.size() : 0);
  for (std::int32_t p = 1; p <= store.axis.steps; p += k_tile_rows) {
    const std::int32_t rows = std::min(k_tile_rows, store.axis.steps - p + 1);
    fill_tile(of, p, rows, tile);
    if (local != nullptr) {
      gather_tile(of.columns, p, rows, true, local_tile);
    }
    put_tile_rows(of, p, rows, tile.data(), local_tile.data(), main, local);
  }
}

}  // namespace flowpack
