/*
 * Keeps the end-of-run tally by reading along everything the main thread prints. console_watch
 * hands each piece of printed text to read_along, which joins the pieces into whole lines. Lines
 * starting with "WARNING " or "ERROR " are counted and kept, tagged with the file that report_file
 * set. report_file_result counts how each file ended, and run_summary builds the summary text
 * once. summarise_fatal_end registers that summary for an ERROR that ends the run, and
 * stop_run_report removes both hooks.
 */
#include "driver/run_report.h"

#include <cstdint>
#include <vector>

#include "driver/run_end.h"
#include "support/console.h"
#include "support/file_search.h"
#include "support/text.h"
#include "support/units.h"

namespace flowpack {

namespace {

struct RunReport {
  std::string file;
  std::string partial;  // the line printed so far, not yet ended
  std::vector<std::string> messages;
  std::int32_t warnings = 0;
  std::int32_t errors = 0;
  std::int32_t converted = 0;
  std::int32_t not_converted = 0;
  std::int32_t skipped = 0;
  // Set by the first non-empty run_summary, so a normal end and a fatal end never both print the
  // summary.
  bool summarised = false;
};

// Only the main thread prints, so only it touches the record.
RunReport g_report;

constexpr std::string_view k_warning = "WARNING ";
constexpr std::string_view k_error = "ERROR ";

void take_line(std::string_view line) {
  const std::string_view text = trim(line);
  // The line is trimmed first, so an indented "  WARNING - x" counts; "WARNINGS" lacks the space
  // and does not.
  const bool warning = text.starts_with(k_warning);
  const bool error = text.starts_with(k_error);
  if (!warning && !error) {
    return;
  }
  // A line cannot start with both words, so exactly one counter rises.
  ++(warning ? g_report.warnings : g_report.errors);
  g_report.messages.push_back(summary_line(g_report.file, text));
}

void read_along(std::string_view text) {
  for (;;) {
    // A line may arrive over several writes and is gathered in `partial` until its '\n' comes:
    // "WARN" then "ING - x\nok" takes "WARNING - x" on the second call and leaves "ok" waiting.
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      g_report.partial.append(text);
      return;
    }
    if (g_report.partial.empty()) {
      take_line(text.substr(0, end));
    } else {
      g_report.partial.append(text.substr(0, end));
      take_line(g_report.partial);
      g_report.partial.clear();
    }
    text.remove_prefix(end + 1);
  }
}

std::string counted(std::int32_t n, std::string_view one, std::string_view many) {
  // counted(1, "file", "files") gives "1 file"; 0 or 2 take the plural.
  return integer_text(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

void start_run_report() {
  g_report = RunReport{};
  console_watch(read_along);
}

void stop_run_report() {
  console_watch(nullptr);
  before_fatal_end(nullptr);
}

void report_file(std::string_view file) {
  g_report.file.assign(file);
}

void report_file_result(FileOutcome outcome) {
  switch (outcome) {
    case FileOutcome::converted:
      ++g_report.converted;
      break;
    case FileOutcome::not_converted:
      ++g_report.not_converted;
      break;
    case FileOutcome::skipped:
      ++g_report.skipped;
      break;
  }
}

std::string summary_line(std::string_view file, std::string_view message) {
  std::string line = "  ";
  // Messages about a file mostly name it by its bare name.
  if (file.empty() || message.find(split_folder(file).second) != std::string_view::npos) {
    line += message;
    return line;
  }
  // "WARNING - text" becomes "WARNING - file: text".
  const std::size_t dash = message.find(" - ");
  // Without " - " the file goes in front of the whole message: "ERROR bad" becomes "  in/a.txt:
  // ERROR bad".
  const std::size_t after = dash == std::string_view::npos ? 0 : dash + 3;
  line += message.substr(0, after);
  line += file;
  line += ": ";
  line += message.substr(after);
  return line;
}

std::string run_summary() {
  // A run with no WARNING and no ERROR gets no summary at all, even though files were counted.
  if (g_report.messages.empty() || g_report.summarised) {
    return {};
  }
  g_report.summarised = true;
  std::string text = "\nSummary: " + counted(g_report.converted, "file", "files") + " converted, " +
                     integer_text(g_report.not_converted) + " not converted, " +
                     integer_text(g_report.skipped) + " skipped; " +
                     counted(g_report.warnings, "warning", "warnings") + ", " +
                     counted(g_report.errors, "error", "errors") + "\n";
  for (const std::string& message : g_report.messages) {
    text += message;
    text += '\n';
  }
  return text;
}

namespace {

// Before the closing prompt of an ERROR that ends the run.
std::string fatal_end_summary() {
  // A file still set when the fatal ERROR ends the run is the one it broke, so it counts as not
  // converted. Clearing it stops a second call from counting it again.
  if (!g_report.file.empty()) {
    ++g_report.not_converted;
    g_report.file.clear();
  }
  return run_summary();
}

}  // namespace

void summarise_fatal_end() {
  before_fatal_end(fatal_end_summary);
}

}  // namespace flowpack
