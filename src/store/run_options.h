#pragma once
// The run's switches, as read from the command line.

#include <cstdint>
#include <string>
#include <vector>

#include "flowpack/file_kind.h"
#include "flowpack/statistic.h"

namespace flowpack {

enum class OutputFormat { csv, ts1, ts2 };

// Names the program in the banner, in --version and in every .ts1 file, so
// that a file tells which release wrote it.
inline constexpr const char* k_program_version = "flowpack " FLOWPACK_VERSION;

// What the readers take from the switches (ReaderRun::options).
struct ReaderOptions {
  bool multi_event = false;
  bool date = false;
  // -crit: the critical storm duration of every group of storms, as a table
  // and a page beside its peak summary; readers word what a file lacks for it.
  bool crit = false;
  SwmmObjectKind swmm_objects = SwmmObjectKind::nodes;
  // -var<name>: the variable of those objects; empty for what they give
  // without it (node total inflow, link flow, subcatchment runoff, every
  // system variable).
  std::string swmm_variable;
  // Threads one large file is parsed on, where its layout lets it be cut
  // into parts: 1 reads it whole on the calling thread; 0 takes the calling
  // thread and those the run's thread budget has idle (support/thread_budget),
  // so that files converted side by side, which use the cores already, are
  // each read whole.
  std::int32_t parse_threads = 1;
};

// What the writers take from the switches (WriteContext::options).
struct WriterOptions {
  OutputFormat output_format = OutputFormat::ts1;
  bool zero_start = false;
  bool zero_end = false;
  bool times_in_hours = false;
  std::int32_t columns_per_block = 0;  // 0: no column limit
};

// The run's switches, as read from the command line: the readers', the
// writers' and those of the run alone.
struct RunOptions : ReaderOptions, WriterOptions {
  FileKind input_format = FileKind::wbnm;
  bool batch = false;
  bool multi_rafts = false;
  bool multi_wbnm = false;
  std::string event_names_file;
  float step_minutes = -1.0f;  // -dt; below 0 when not given
  bool dss = false;
  // -upper, -mean: the figure each duration's ensemble gives with -crit.
  Statistic statistic = Statistic::median;
  // -xlsx, beside -crit: the study in one workbook too.
  bool xlsx = false;
  // -page: beside each file's outputs, a page of its hydrographs.
  bool page = false;
  // -jN: files converted at once; 0 for one per hardware thread.
  std::int32_t workers = 0;
  // -keep: a file that cannot be converted gets its ERROR and no outputs,
  // and the run goes on with the other files (ending with status 1).
  bool keep_going = false;
  // The last command-line argument, which the message for an unreadable
  // event name quotes.
  std::string last_argument;
  // Every argument after the program's name, for the record of a study.
  std::vector<std::string> command_arguments;
};

}  // namespace flowpack
