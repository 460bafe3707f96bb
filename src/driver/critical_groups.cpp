/*
 * Collects the storms the run meets into a CriticalRun, each tagged with the index of the origin
 * it came from, then hands them to the study analysis and writes what it finds. write_run_critical
 * builds the study input, moving each storm's peaks, outputs and hydrographs out of the run. It
 * then warns the name checks, writes each group's table and page, and warns the other checks. Last
 * come the study-wide files. Its result is false when a failing check was warned, or a study-wide
 * file collided or could not be written.
 */
#include "driver/critical_groups.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "analysis/critical_duration.h"
#include "analysis/study_page.h"
#include "analysis/study_table.h"
#include "analysis/table_csv.h"
#include "driver/critical_outputs.h"
#include "driver/study_workbook.h"
#include "support/console.h"
#include "support/platform.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr std::string_view k_study_table = "flowpack_study.csv";
constexpr std::string_view k_study_page = "flowpack_study.html";
constexpr std::string_view k_peaks_table = "flowpack_peaks.csv";

// The folder the study's storms were read from, as the first origin names
// it; the working folder's own name when it names none.
std::string storms_folder(const CriticalRun& run) {
  // With no origin the folder is empty, so the title reads just "Flood study: ".
  if (run.origins.empty()) {
    return {};
  }
  // Only the first origin counts: storms read from other folders leave the title unchanged.
  if (!run.origins.front().folder.empty()) {
    return run.origins.front().folder;
  }
  // A failed current_path sets the error and empties the name, which then falls back to "working
  // folder".
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  const std::string folder = error ? std::string() : name_of(here.filename());
  return folder.empty() ? std::string("working folder") : folder;
}

// Claims a file of the whole study; false, with a WARNING, when the run
// wrote that name already.
bool study_file_free(WrittenOutputs& written, const std::string& name) {
  // A collision names the input that wrote this name first, and nothing is written under it.
  auto collision = claim_outputs(written, {name}, "the study");
  if (collision) {
    console_write("\nWARNING - " + name + " not written: it was already written in this run from " +
                  collision->earlier_input + "\n");
  }
  return !collision;
}

// The files of the whole study: with two groups or more the study table and
// page, then every peak in long form and, if asked for, the workbook. False
// when one of them was warned about.
bool write_study_outputs(const RunPeaks& run_peaks, const CriticalRun& run,
                         const std::vector<StudyGroup>& written,
                         std::vector<ResultTable> group_tables, StudyFiles& files,
                         WrittenOutputs& written_outputs) {
  if (written.empty()) {
    return true;
  }
  // The long form and the workbook are named like no input's output, yet a
  // run could still be asked to write them twice.
  const bool peaks_free = study_file_free(written_outputs, std::string(k_peaks_table));
  // The && short-circuits: without -xlsx the workbook name is never claimed, so no WARNING can
  // come from it.
  const bool workbook_free =
      run.workbook && study_file_free(written_outputs, std::string(k_study_workbook));
  // Here only a colliding name spoils the result; a workbook that was not asked for counts as
  // well.
  bool all_well = peaks_free && (workbook_free || !run.workbook);
  // One group already has its own table and page, so the study table and page begin at two groups.
  // The study table always heads `beside`; the peak table and workbook follow only when their
  // names were free.
  if (written.size() >= 2) {
    files.beside = {std::string(k_study_table)};
    if (peaks_free) {
      files.beside.emplace_back(k_peaks_table);
    }
    if (workbook_free) {
      files.beside.emplace_back(k_study_workbook);
    }
    write_text_output(std::string(k_study_table),
                      study_table(run_peaks.locations, written, run.statistic),
                      "\nStudy table written: ");
    write_text_output(std::string(k_study_page), study_page(run_peaks.locations, written, files),
                      "\nStudy page written: ");
  }
  // The peak rows are built even when their file is taken, because the workbook still takes them.
  ResultTable peaks = peak_rows(run_peaks.locations, written, run_peaks.flow_units.units);
  if (peaks_free) {
    write_table_output(std::string(k_peaks_table), peaks, "\nPeak table written: ");
  }
  if (workbook_free) {
    StudyWorkbookParts parts{run_peaks.locations,
                             &written,
                             std::move(group_tables),
                             files.table_names,
                             std::string(k_study_table),
                             std::move(peaks),
                             std::string(k_peaks_table),
                             run_peaks.flow_units.units,
                             run.arguments,
                             run.statistic};
    // The write comes before && all_well, so it runs even when an earlier name collided; a failed
    // workbook turns the result false.
    all_well = write_study_workbook(std::string(k_study_workbook), std::move(parts)) && all_well;
  }
  return all_well;
}

}  // namespace

void note_lost_storms(CriticalRun& run, std::vector<LostStorm> lost) {
  for (LostStorm& storm : lost) {
    run.lost.push_back(std::move(storm));
  }
}

void gather_storms(CriticalRun& run, StormOrigin origin, std::vector<StormColumn> storms,
                   const std::vector<std::string>& names_read) {
  // The index is read before the push, so it is the slot the origin lands in. names_read needs an
  // entry for each storm, since it is indexed without a check.
  const std::size_t o = run.origins.size();
  run.origins.push_back(std::move(origin));
  for (std::size_t s = 0; s < storms.size(); ++s) {
    run.storms.push_back(GatheredStorm{std::move(storms[s]), names_read[s], o});
  }
}

std::string folder_part(std::string_view path) {
  // Both separators count: "runs\Q1p.out" gives "runs". A bare name gives "", and so does "/x",
  // whose slash is at 0.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

namespace {

// Writes a group's table and its page, the study page of that one group.
void write_group_outputs(const StudyAnalysis& analysis, std::size_t g,
                         const std::vector<std::string>& locations, const std::string& title,
                         const std::string& units, Statistic statistic) {
  // g indexes both tables and groups, so the two are taken to run in step.
  const GroupTable& table = analysis.tables[g];
  write_text_output(table.table_name, critical_table(table.table),
                    "\nCritical duration table written: ");
  StudyFiles files{title, {table.table_name}, units, statistic, {}};
  write_text_output(critical_page_name(table.table_name),
                    study_page(table_ids(table, locations),
                               {table_group(analysis.groups[g], table)}, files),
                    "\nCritical duration page written: ");
}

// Prints the checks `names_first` picks; true when none of them fails the
// study.
bool print_checks(const StudyAnalysis& analysis, bool names_first) {
  bool all_well = true;
  for (const StudyCheck& check : analysis.checks) {
    // names_first picks one half of the checks. Calling once with true and once with false warns
    // each check exactly once.
    if (names_check(check.kind) == names_first) {
      console_write("\nWARNING - " + check.message + "\n");
      // Every picked check is printed, but only kinds for which fails_study holds spoil the
      // result.
      all_well = all_well && !fails_study(check.kind);
    }
  }
  return all_well;
}

}  // namespace

StudyInput study_input(const RunPeaks& peaks, CriticalRun& run) {
  StudyInput input;
  input.locations = peaks.locations;
  input.plain_number_is_minutes = run.plain_number_is_minutes;
  input.statistic = run.statistic;
  for (const StormOrigin& origin : run.origins) {
    input.sources.push_back(StudySource{origin.file_key, origin.table_name, origin.extension});
  }
  // Peaks, outputs and hydrographs are moved, while names and the file are copied. The run's
  // storms stay listed, but their columns are emptied.
  for (GatheredStorm& storm : run.storms) {
    input.storms.push_back(StudyStorm{storm.column.name, storm.name_read,
                                      std::move(storm.column.peaks),
                                      std::move(storm.column.outputs), storm.column.file,
                                      storm.origin, storm.column.simulations_left_out,
                                      std::move(storm.column.hydrographs)});
  }
  for (const LostStorm& storm : run.lost) {
    input.lost.push_back(LostStudyStorm{storm.file, storm.name_read});
  }
  return input;
}

bool write_run_critical(const RunPeaks& peaks, CriticalRun& run,
                        WrittenOutputs& written_outputs) {
  const StudyAnalysis analysis = analyse_study(study_input(peaks, run));
  bool all_well = print_checks(analysis, true);
  const std::string folder = storms_folder(run);
  StudyFiles files;
  files.title = "Flood study: " + folder;
  files.units = peaks.flow_units.units;
  files.statistic = run.statistic;
  for (std::size_t g = 0; g < analysis.groups.size(); ++g) {
    const GroupTable& table = analysis.tables[g];
    // A group drawn wholly from one origin takes that origin's title; any other group takes its
    // own name.
    const std::string& named = table.sole_source ? run.origins[*table.sole_source].title
                                                 : analysis.groups[g].name;
    write_group_outputs(analysis, g, peaks.locations,
                        "Critical storm duration: " + named + " (" + folder + ")",
                        peaks.flow_units.units, run.statistic);
    files.table_names.push_back(table.table_name);
  }
  all_well = print_checks(analysis, false) && all_well;
  // The workbook's group sheets hold the cells the groups' tables were
  // written from.
  std::vector<ResultTable> sheets;
  // The sheets are built only for -xlsx, and the workbook write below is reached only when
  // run.workbook holds.
  if (run.workbook) {
    for (const GroupTable& table : analysis.tables) {
      sheets.push_back(critical_sheet(table.table, peaks.flow_units.units));
    }
  }
  // The study files are written before all_well is tested, so a failed check never stops them.
  return write_study_outputs(peaks, run, analysis.groups, std::move(sheets), files,
                             written_outputs) &&
         all_well;
}
}  // namespace flowpack
