#pragma once
// What a run tells at its end when it warned of anything: how many files
// were converted and how many not, and every WARNING and ERROR again, one
// line each with the file it was about. A long run prints hundreds of
// progress lines, among which the few messages that need reading are easily
// missed.
//
// The record is kept from what the main thread prints, line by line, so it
// is the same whether the files were converted one at a time or on worker
// threads, whose text the main thread prints in file order.

#include <string>
#include <string_view>

namespace flowpack {

// Starts the record of a run: from now on every line the main thread prints
// is read along. stop_run_report ends that, however the run ended.
void start_run_report();
void stop_run_report();

// The file whose conversion the lines printed from now on belong to; ""
// for none (the run's own messages, an argument's, a group's).
void report_file(std::string_view file);
// How a file's turn ended: converted (in whole or in part), not converted
// (an ERROR said why), or skipped (its outputs were written earlier in the
// run).
enum class FileOutcome { converted, not_converted, skipped };
void report_file_result(FileOutcome outcome);

// A message line as the summary repeats it: "  WARNING - " and the text,
// with the file in front of the text unless the text names it already.
std::string summary_line(std::string_view file, std::string_view message);

// "Summary: 118 files converted, 2 not converted, 0 skipped; 3 warnings,
// 1 error" and each message again, or "" when the run printed no WARNING and
// no ERROR. Given once: a later call gives "".
std::string run_summary();

// From now on an ERROR that ends the run is followed by the summary, before
// the closing prompt: the file being converted then counts as not converted.
void summarise_fatal_end();

}  // namespace flowpack
