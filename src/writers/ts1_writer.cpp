#include "writers/ts1_writer.h"

#include <optional>

#include "store/time_axis.h"
#include "support/console.h"
#include "support/output_file.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/value_cells.h"

namespace flowpack {

void write_ts1(const WriteContext& context) {
  const HydrographStore& store = context.store;
  const RunOptions& options = context.options;
  console_write("\nWriting to .ts1 file...\n");

  OutputFile main(unit_stream(context.main_unit));
  std::optional<OutputFile> local;
  if (context.local_unit != 0) {
    local.emplace(unit_stream(context.local_unit));
  }
  auto both = [&](auto&& write) {
    write(main);
    if (local) {
      write(*local);
    }
  };

  std::string_view input = rtrim(context.input_name);
  main.text("! File created from: ");
  main.text(input);
  main.text(" using ");
  main.text(k_program_version);
  main.end_record();
  if (!store.values_label.empty()) {
    main.text("! Values: ");
    main.text(store.values_label);
    main.end_record();
  }
  if (options.zero_start) {
    both([](OutputFile& f) {
      f.text("! Zero flow added at beginning of hydrographs");
      f.end_record();
    });
  }
  if (options.zero_end) {
    both([](OutputFile& f) {
      f.text("! Zero flow added at end of hydrographs");
      f.end_record();
    });
  }
  auto counts = [&](OutputFile& f) {
    f.integer(store.series_count, 10);
    f.text(",");
    f.integer(store.axis.steps, 10);
    f.end_record();
  };
  counts(main);
  if (local) {
    local->text("! File created from: ");
    local->text(input);
    local->end_record();
    counts(*local);
  }

  both([&](OutputFile& f) {
    f.text("Start_Index ");
    for (std::int32_t i = 1; i <= store.series_count; ++i) {
      f.text(",");
      f.integer(store.at(i).first_step, 12);
    }
    f.end_record();
    f.text("End_Index   ");
    for (std::int32_t i = 1; i <= store.series_count; ++i) {
      f.text(",");
      f.integer(store.at(i).last_step, 12);
    }
    f.end_record();
    f.text("Time (min)  ");
    for (std::int32_t i = 1; i <= store.series_count; ++i) {
      f.text(",");
      f.text(rtrim(store.at(i).id));
    }
    f.end_record();
  });

  write_value_rows(store, 1, store.series_count, false, main, local ? &*local : nullptr);
}

}  // namespace flowpack
