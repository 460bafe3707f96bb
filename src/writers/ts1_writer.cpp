/*
 * Writes a .ts1 file, plus a matching local file when a local unit is given. The output is heading
 * comment lines, a line of series and step counts, the start and end index rows with the series
 * names, then the value rows from write_value_rows. Each section goes to the main file first and
 * then to the local file, using the same helpers and the same store, so both files come out in one
 * pass.
 */
#include "writers/ts1_writer.h"

#include <optional>

#include "store/time_axis.h"
#include "support/output_file.h"
#include "support/text.h"
#include "support/units.h"
#include "writers/value_cells.h"

namespace flowpack {

namespace {

// The lines above the counts: where the file came from, what the values
// are, and the zeros added. The local output names its source only.
void write_heading(const WriteContext& context, OutputFile& main, OutputFile* local) {
  std::string_view input = rtrim(context.input_name);
  main.text("! File created from: ");
  main.text(input);
  main.text(" using ");
  main.text(k_program_version);
  main.end_record();
  if (!context.store.values_label.empty()) {
    main.text("! Values: ");
    main.text(context.store.values_label);
    main.end_record();
  }
  // The zero-flow notes go to both files. In the local file they are its first lines, because its
  // "File created from" line is written later by write_ts1.
  for (OutputFile* f : {&main, local}) {
    if (f == nullptr) {
      continue;
    }
    if (context.options.zero_start) {
      f->text("! Zero flow added at beginning of hydrographs");
      f->end_record();
    }
    if (context.options.zero_end) {
      f->text("! Zero flow added at end of hydrographs");
      f->end_record();
    }
  }
}

// Series count, then steps of the common axis, each right-aligned in 10 characters, e.g. "
// 2,        13".
void write_counts(const HydrographStore& store, OutputFile& f) {
  f.integer(store.series_count, 10);
  f.text(",");
  f.integer(store.axis.steps, 10);
  f.end_record();
}

// The steps each series starts and ends at on the common axis, and its name.
void write_series_rows(const HydrographStore& store, OutputFile& f) {
  // Each label is padded to 12 characters so the header columns line up with the 12-wide time
  // column and cells of the value rows.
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
}

}  // namespace

void write_ts1(const WriteContext& context) {
  const HydrographStore& store = context.store;

  OutputFile main(unit_stream(context.main_unit));
  std::optional<OutputFile> local;
  // A unit of 0 means no local file, and every local write below is skipped.
  if (context.local_unit != 0) {
    local.emplace(unit_stream(context.local_unit));
  }
  write_heading(context, main, local ? &*local : nullptr);
  write_counts(store, main);
  if (local) {
    local->text("! File created from: ");
    local->text(rtrim(context.input_name));
    local->end_record();
    write_counts(store, *local);
  }
  write_series_rows(store, main);
  if (local) {
    write_series_rows(store, *local);
  }
  // All series, with times in minutes (hours false) as F12.2, matching the "Time (min)" label.
  write_value_rows(store, 1, store.series_count, false, main, local ? &*local : nullptr);
}

}  // namespace flowpack
