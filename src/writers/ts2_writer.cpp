#include "writers/ts2_writer.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "support/output_file.h"
#include "support/text.h"
#include "support/ordered_parts.h"
#include "support/thread_budget.h"
#include "support/units.h"
#include "writers/row_parts.h"

namespace flowpack {

namespace {

// Time of value j of a series in hours: the time read with the value where
// the input gives one per value, else its place between the series' first
// and last time.
float hours_at(const Series& series, std::int32_t j) {
  auto k = static_cast<std::size_t>(j - 1);
  if (k < series.hours.size()) {
    return series.hours[k];
  }
  float step = series.count > 1 ? (series.last_time - series.first_time) / static_cast<float>(series.count - 1)
                               : 0.0f;
  return (series.first_time + static_cast<float>(j - 1) * step) / 60.0f;
}

// Rows first .. last: each series' time and value at that place in it, or
// blanks past its end.
void put_rows(const HydrographStore& store, std::int32_t first, std::int32_t last,
              OutputFile& out) {
  for (std::int32_t p = first; p <= last; ++p) {
    for (std::int32_t i = 1; i <= store.series_count; ++i) {
      const Series& series = store.at(i);
      if (i > 1) {
        out.text(",");
      }
      if (series.count < p) {
        out.blanks(12);
        out.text(",");
        out.blanks(12);
        continue;
      }
      out.fixed(hours_at(series, p), 12, 4);
      out.text(",");
      out.fixed(series.value(p), 12, 3);
    }
    out.end_record();
  }
}

// The rows in parts on `threads` threads, written in order by this one.
void put_rows_in_parts(const HydrographStore& store, std::int32_t rows, int threads,
                       OutputFile& out) {
  const std::size_t row_chars = 26 * static_cast<std::size_t>(store.series_count) + 2;
  const std::int32_t per_part = rows_per_part(row_chars, 1);
  const auto parts = static_cast<std::size_t>((rows - 1) / per_part + 1);
  std::deque<OutputFile> texts;
  for (std::size_t s = 0; s < parts_in_flight(threads); ++s) {
    texts.emplace_back(OutputFile::InMemory{}, k_part_chars + (1 << 16));
  }
  run_parts_in_order(
      threads, texts.size(), parts, [](std::size_t, std::size_t) {},
      [&](std::size_t k, std::size_t s) {
        const std::int32_t first = 1 + static_cast<std::int32_t>(k) * per_part;
        texts[s].clear();
        put_rows(store, first, std::min(rows, first + per_part - 1), texts[s]);
      },
      [&](std::size_t, std::size_t s) { out.formatted(texts[s].contents()); });
}

}  // namespace

void write_ts2(const WriteContext& context) {
  const HydrographStore& store = context.store;
  OutputFile out(unit_stream(context.main_unit));
  std::int32_t rows = 0;
  for (std::int32_t i = 1; i <= store.series_count; ++i) {
    const Series& series = store.at(i);
    if (i > 1) {
      out.text(",");
    }
    out.quoted("Time_" + std::string(rtrim(series.id)));
    out.text(",");
    out.quoted(rtrim(series.id));
    rows = std::max(rows, series.count);
  }
  out.end_record();
  const double chars = 26.0 * store.series_count * rows;
  if (chars >= k_parts_from_chars) {
    const SpareThreads spare(k_most_threads);
    if (spare.count() > 0) {
      put_rows_in_parts(store, rows, spare.count() + 1, out);
      return;
    }
  }
  put_rows(store, 1, rows, out);
}

}  // namespace flowpack
