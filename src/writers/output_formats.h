#pragma once
// The output formats: one row each, naming the switch that selects the
// format, the writer, how outputs are named and announced, and what the
// format cannot do. Adding an output format is a row here and a writer file.

#include <string>
#include <string_view>

#include "store/run_options.h"
#include "writers/csv_writer.h"
#include "writers/ts1_writer.h"
#include "writers/ts2_writer.h"
#include "writers/write_context.h"

namespace flowpack {

using WriterFunction = void (*)(const WriteContext& context);

struct OutputKind {
  OutputFormat format;
  // The switch, compared on as many letters as it has; as the usage text
  // shows it; and its usage line.
  std::string_view switch_name;
  std::string_view usage_name;
  std::string_view usage_line;
  // As the console names it ("   CSV Output File: ").
  std::string_view name;
  // Added to the input's name: "Q100.tot" gives "Q100.tot.ts1".
  std::string_view extension;
  WriterFunction write;
  // How many blocks of columns an output is written in, each announced
  // before it is written; null: one.
  std::int32_t (*block_count)(const WriteContext& context) = nullptr;
  // The console line before the name of the total and local outputs of a
  // kind that writes both, and of a storm's total (or only) and local
  // outputs in a multi-storm run; empty: the one of a single output,
  // "   " + name + " Output File: ".
  std::string_view total_line = {};
  std::string_view local_line = {};
  std::string_view storm_total_line = {};
  std::string_view storm_local_line = {};
  // The total and local outputs keep the input's extension before theirs
  // ("Q100_Meta.out_tot.csv") rather than drop it ("Q100_Meta_tot.ts1").
  bool total_and_local_keep_extension = false;
  // Rows of every series on the common axis; false where each series is
  // written on its own times, which neither takes the total and local
  // outputs of one kind nor the storms of a multi-storm run.
  bool common_axis = true;
  // -thour gives its times in hours.
  bool hours_switch_applies = false;
};

// Every output format, in the order the usage lists them.
inline constexpr OutputKind k_output_kinds[] = {
    {.format = OutputFormat::csv,
     .switch_name = "csv",
     .usage_name = "-csv",
     .usage_line = "Output file(s) in .csv format.",
     .name = "CSV",
     .extension = ".csv",
     .write = write_csv,
     .block_count = csv_blocks,
     .total_and_local_keep_extension = true,
     .hours_switch_applies = true},
    {.format = OutputFormat::ts1,
     .switch_name = "ts1",
     .usage_name = "-ts1",
     .usage_line = "Output file(s) in .ts1 format (DEFAULT OUTPUT FORMAT).",
     .name = "TS1",
     .extension = ".ts1",
     .write = write_ts1,
     .total_line = "   TS1 Total Hydrographs Output File: ",
     .local_line = "   TS1 Local Hydrographs Output File: ",
     .storm_total_line = "   TS1 Total Hydrographs Output File Based On: ",
     .storm_local_line = "   TS1 Local Hydrographs Output File Based On: "},
    {.format = OutputFormat::ts2,
     .switch_name = "ts2",
     .usage_name = "-ts2",
     .usage_line = "Output file(s) in .ts2 format, every series with its own\n"
                   "times (not with -wbnm, -mw or -mr).",
     .name = "TS2",
     .extension = ".ts2",
     .write = write_ts2,
     .common_axis = false},
};

// The row of the output format.
const OutputKind& output_kind(OutputFormat format);

// The console line before an output's name: `line` of the row, or where it
// is empty the line of a single output.
std::string output_line(const OutputKind& kind, std::string_view line = {});

// Whether the run's times are written in hours (-thour, where it applies).
bool times_in_hours(const WriterOptions& options);

}  // namespace flowpack
