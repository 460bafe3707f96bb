#include "writers/ts2_writer.h"

#include <algorithm>

#include "support/output_file.h"
#include "support/text.h"
#include "support/units.h"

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
  for (std::int32_t p = 1; p <= rows; ++p) {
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

}  // namespace flowpack
