/*
 * Builds the -crit workbook from StudyWorkbookParts and writes it through a replacement, so an
 * existing workbook is only overwritten once the new one is complete. study_book moves the group
 * tables, peaks and other tables out of the parts, which are spent afterwards. Its sheets run in
 * this order: the study, each group in study order, a hydrograph sheet for each group that has
 * hydrographs, the peaks, and the storms to run, followed by the explanatory facts.
 * write_study_workbook reports an ERROR when the file cannot be made and a WARNING for each sheet
 * cut short.
 */
#include "driver/study_workbook.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "analysis/critical_duration.h"
#include "analysis/ensemble_chart.h"
#include "store/run_options.h"
#include "support/console.h"
#include "support/file_replace.h"
#include "support/platform.h"
#include "support/text.h"
#include "writers/xlsx_workbook.h"

namespace flowpack {

namespace {

std::string run_date() {
  const std::time_t now = std::time(nullptr);
  // The buffer starts empty, so if localtime fails the date is left blank rather than holding
  // leftover bytes.
  char text[32] = "";
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
  }
  return text;
}

// The command line as it could be typed again: an argument holding a blank
// in double quotes.
std::string command_text(const std::vector<std::string>& arguments) {
  std::string text = "flowpack";
  for (const std::string& argument : arguments) {
    // Only blanks and tabs cause quoting; arguments {"-crit", "my runs"} give: flowpack -crit "my
    // runs".
    const bool quoted = argument.find_first_of(" \t") != std::string::npos;
    text += quoted ? " \"" + argument + "\"" : " " + argument;
  }
  return text;
}

// The folder the run worked in, where its outputs are.
std::string working_folder() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  // If the current folder cannot be read, this fact is left blank and the run does not stop.
  return error ? std::string() : name_of(here);
}

Workbook study_book(StudyWorkbookParts& parts) {
  const std::vector<StudyGroup>& groups = *parts.groups;
  Workbook book;
  // With one group the study is that group's table.
  ResultTable study = groups.size() == 1
                          ? parts.group_tables.front()
                          : study_rows(parts.ids, groups, parts.units, parts.statistic);
  study.title = "Study";
  book.sheets.push_back(
      {std::move(study), groups.size() == 1 ? parts.table_names.front() : parts.study_file, true});
  // group_tables and table_names are indexed by group, so g keeps each group's table paired with
  // its csv name.
  for (std::size_t g : study_order(groups)) {
    parts.group_tables[g].title = groups[g].name;
    book.sheets.push_back({std::move(parts.group_tables[g]), parts.table_names[g], false});
  }
  for (std::size_t g : study_order(groups)) {
    if (has_hydrographs(groups[g])) {
      // The chart takes the current sheet count, which is the index of the hydrograph sheet pushed
      // just below: with a study sheet and two group sheets, that is 3.
      book.charts.push_back(WorkbookChart{
          book.sheets.size(), parts.units.empty() ? "Flow" : "Flow (" + parts.units + ")"});
      ResultTable rows = representative_hydrograph_rows(parts.ids, groups[g], parts.units);
      // A long group's name gives way in the sheet's name, which then still
      // says it holds hydrographs.
      rows.title = sheet_title_ending(groups[g].name, " hydrographs");
      // The empty name marks a sheet that has no csv file of its own.
      book.sheets.push_back({std::move(rows), "", false});
    }
  }
  parts.peaks.title = "Peaks";
  book.sheets.push_back({std::move(parts.peaks), parts.peaks_file, true});
  ResultTable to_run = storms_to_run_rows(parts.ids, groups);
  to_run.title = "Storms to run";
  book.sheets.push_back({std::move(to_run), "", true});
  book.facts = {
      {"flowpack version", k_program_version},
      {"Date of the run", run_date()},
      {"Command line", command_text(parts.arguments)},
      {"Folder", working_folder()},
      {"Flow units", parts.units.empty() ? "as the input states them (not stated)" : parts.units},
      {"Critical duration",
       "per location and group, the duration whose ensemble of storms has the largest " +
           std::string(statistic_words(parts.statistic)) +
           "; two figures that print the same are a tie, which the shorter duration wins"},
      {"Representative storm",
       "the storm of the critical duration whose peak is the smallest at or above that figure"},
      {"Groups", "the storms whose names are the same once duration and pattern are taken out"},
  };
  return book;
}

std::string system_reason(int error) {
  return std::generic_category().message(error);
}

}  // namespace

bool write_study_workbook(const std::string& name, StudyWorkbookParts parts) {
  const Workbook book = study_book(parts);
  Replacement replacement;
  if (!begin_replacement(name, replacement)) {
    // errno is read as soon as begin_replacement returns, before console_write can change it.
    console_write("\nERROR - Could not write file: " + name + "\n        " + system_reason(errno) +
                  "\n");
    return false;
  }
  // The workbook library writes the file by its name: the temporary file is
  // only made here, so that no other run can take its name.
  std::fclose(replacement.stream);
  replacement.stream = nullptr;
  // When begin_replacement made no temporary file, the workbook is written straight to the target.
  const std::string& path = replacement.temp.empty() ? replacement.target : replacement.temp;
  const WorkbookResult result = write_workbook(path, book);
  std::string reason = result.reason;
  // finish_replacement runs only when the workbook was written; abandon_replacement is called only
  // when it was not.
  if (!result.written || !finish_replacement(replacement, reason)) {
    if (!result.written) {
      abandon_replacement(replacement);
    }
    console_write("\nERROR - Could not write file: " + name + "\n        " + reason + "\n");
    return false;
  }
  console_write("\nStudy workbook written: " + name + "\n");
  for (const WorkbookResult::Cut& cut : result.cut) {
    console_write("\nWARNING - Sheet " + cut.sheet + " of " + name + " holds the first " +
                  std::to_string(cut.kept) + " of " + std::to_string(cut.rows) +
                  " rows, as many as fit in a sheet" +
                  (cut.whole_in.empty() ? "" : "; " + cut.whole_in + " holds them all") + "\n");
  }
  // A workbook that was written but had a sheet cut still returns false.
  return result.cut.empty();
}

}  // namespace flowpack
