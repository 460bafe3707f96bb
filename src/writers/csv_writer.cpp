/*
 * Writes .csv output one block of columns at a time. csv_blocks gives the number of blocks, and
 * write_csv is called once per block with context.block counting from 1. Each call writes the
 * block's header row and its value rows for series first..last. The same header also goes to the
 * local unit when local_unit is nonzero.
 */
#include "writers/csv_writer.h"

#include <algorithm>
#include <optional>

#include "store/time_axis.h"
#include "support/output_file.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/value_cells.h"

namespace flowpack {

namespace {

// A columns_per_block option below 1 means no split, giving one block of every series. The value
// is at least 1, so csv_blocks never divides by zero.
std::int32_t columns_per_block(const WriteContext& context) {
  return context.options.columns_per_block >= 1 ? context.options.columns_per_block
                                                 : std::max(context.store.series_count, 1);
}

}  // namespace

// Example: 25 series at 10 per block gives (25 - 1) / 10 + 1 = 3 blocks.
std::int32_t csv_blocks(const WriteContext& context) {
  const std::int32_t per_block = columns_per_block(context);
  // An output without series still gets its header cell and time column.
  return context.store.series_count == 0 ? 1 : (context.store.series_count - 1) / per_block + 1;
}

void write_csv(const WriteContext& context) {
  const HydrographStore& store = context.store;
  const WriterOptions& options = context.options;
  OutputFile main(unit_stream(context.main_unit));
  std::optional<OutputFile> local;
  if (context.local_unit != 0) {
    local.emplace(unit_stream(context.local_unit));
  }
  const std::int32_t per_block = columns_per_block(context);
  const std::int32_t b = context.block;
  // Example: block 3 of 25 series at 10 per block covers series 21 to min(30, 25) = 25.
  const std::int32_t first = (b - 1) * per_block + 1;
  const std::int32_t last = std::min(b * per_block, store.series_count);
  // Each later block first ends one more record on the main output only, which separates its
  // header from the rows above.
  if (b >= 2) {
    main.end_record();
  }
  auto header = [&](OutputFile& f) {
    if (store.values_label.empty()) {
      // Both plain time labels are 12 characters wide.
      f.text(options.times_in_hours ? "Time (hr)   " : "Time (min)  ");
    } else {
      // One cell says what every column holds, so the others stay the IDs.
      f.text(options.times_in_hours ? "Time (hr) - " : "Time (min) - ");
      f.text(store.values_label);
    }
    for (std::int32_t i = first; i <= last; ++i) {
      f.text(",");
      f.text(rtrim(store.at(i).id));
    }
    f.end_record();
  };
  header(main);
  if (local) {
    header(*local);
  }
  // Rows for series first..last go to both outputs; the local one is passed as null when no local
  // unit was opened.
  write_value_rows(store, first, last, options.times_in_hours, main, local ? &*local : nullptr);
}

}  // namespace flowpack
