#pragma once
// The workbook of a -crit run (-xlsx): the study table, every group's
// critical table, every peak in long form, the storms to run and a sheet
// that explains them, in one file for the report.

#include <string>
#include <string_view>
#include <vector>

#include "analysis/study_table.h"
#include "store/result_table.h"

namespace flowpack {

inline constexpr std::string_view k_study_workbook = "flowpack_study.xlsx";

struct StudyWorkbookParts {
  std::vector<std::string> ids;
  const std::vector<StudyGroup>* groups = nullptr;
  std::vector<ResultTable> group_tables;  // each group's critical table, in group order
  std::vector<std::string> table_names;   // the .csv file of each
  std::string study_file;                 // the study table's .csv file
  ResultTable peaks;
  std::string peaks_file;  // the .csv that holds every peak
  std::string units;
  std::vector<std::string> arguments;  // the run's command line after the program's name
  Statistic statistic = Statistic::median;
};

// Writes the workbook `name`, replacing an earlier one only when it is
// complete; says so on the console. False, with a WARNING, when a sheet had
// to be cut at Excel's row limit, or with an ERROR and the system's reason
// when it could not be written (nothing is left of it then).
bool write_study_workbook(const std::string& name, StudyWorkbookParts parts);

}  // namespace flowpack
