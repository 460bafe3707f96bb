#include "writers/csv_writer.h"

#include <algorithm>
#include <optional>

#include "store/time_axis.h"
#include "support/console.h"
#include "support/output_file.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/value_cells.h"

namespace flowpack {

void write_csv(const WriteContext& context) {
  const HydrographStore& store = context.store;
  const RunOptions& options = context.options;
  OutputFile main(unit_stream(context.main_unit));
  std::optional<OutputFile> local;
  if (context.local_unit != 0) {
    local.emplace(unit_stream(context.local_unit));
  }

  std::int32_t per_block = options.ncol >= 1 ? options.ncol : std::max(store.series_count, 1);
  // An output without series still gets its header cell and time column.
  std::int32_t blocks = store.series_count == 0 ? 1 : (store.series_count - 1) / per_block + 1;
  for (std::int32_t b = 1; b <= blocks; ++b) {
    std::int32_t first = (b - 1) * per_block + 1;
    std::int32_t last = std::min(b * per_block, store.series_count);
    if (b >= 2) {
      main.end_record();
    }
    console_write("\nWriting to .csv file...\n");
    auto header = [&](OutputFile& f) {
      if (store.values_label.empty()) {
        f.text(options.thour ? "Time (hr)   " : "Time (min)  ");
      } else {
        // One cell says what every column holds, so the others stay the IDs.
        f.text(options.thour ? "Time (hr) - " : "Time (min) - ");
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
    write_value_rows(store, first, last, options.thour, main, local ? &*local : nullptr);
  }
}

}  // namespace flowpack
