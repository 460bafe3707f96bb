#include "writers/value_cells.h"

#include "writers/write_context.h"

namespace flowpack {

void write_value_cells(const HydrographStore& store, std::int32_t p, std::int32_t first,
                       std::int32_t last, OutputFile& main, OutputFile* local) {
  for (std::int32_t i = first; i <= last; ++i) {
    const Series& series = store.at(i);
    main.text(",");
    if (local != nullptr) {
      local->text(",");
    }
    if (p < series.js || p > series.je) {
      main.blanks(12);
      if (local != nullptr) {
        local->blanks(12);
      }
      continue;
    }
    main.fixed(value_at_step(series, p), 12, 3);
    if (local != nullptr) {
      local->fixed(local_at_step(series, p), 12, 3);
    }
  }
  main.end_record();
  if (local != nullptr) {
    local->end_record();
  }
}

}  // namespace flowpack
