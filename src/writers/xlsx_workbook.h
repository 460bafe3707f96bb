#pragma once
// A workbook of result tables (.xlsx): a sheet per table, numbers stored as
// numbers, the heading row bold and frozen, an autofilter over every table
// and columns as wide as their cells; last an About sheet listing every
// column's meaning and the run's facts. The only file that knows the
// workbook library.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "store/result_table.h"

namespace flowpack {

// Excel's rows in one sheet.
inline constexpr std::size_t k_sheet_rows = 1048576;

struct WorkbookSheet {
  ResultTable table;  // its title is the sheet's name as wished
  // The file that holds the whole table, named when a sheet cannot.
  std::string whole_in;
  // A name of the workbook's own (Study, Peaks): it keeps it, and a sheet
  // named after the data gives way.
  bool fixed_name = false;
};

// A chart beside a sheet's table: every column after the first as a line
// against the first (time).
struct WorkbookChart {
  std::size_t sheet = 0;    // index in the sheets
  std::string value_title;  // the value axis
};

struct Workbook {
  std::vector<WorkbookSheet> sheets;
  // The run's facts at the top of the About sheet: what, and its value.
  std::vector<std::pair<std::string, std::string>> facts;
  std::vector<WorkbookChart> charts;
};

// The name Excel allows for a sheet of the wished name: no [ ] : * ? / \,
// no apostrophe at either end, at most 31 characters, not empty, and none
// already in `used` (compared in any letter case); a number in brackets
// makes it unique. Adds it to `used`.
std::string sheet_name(const std::string& wished, std::vector<std::string>& used);

// `name` then `ending`, the name cut short where both would not fit in a
// sheet's name, so that the ending (" hydrographs") still shows.
std::string sheet_title_ending(std::string_view name, std::string_view ending);

struct WorkbookResult {
  bool written = false;
  std::string reason;  // why it was not written
  // Sheets cut at the row limit: name, rows kept, rows the table has.
  struct Cut {
    std::string sheet;
    std::size_t kept = 0;
    std::size_t rows = 0;
    std::string whole_in;
  };
  std::vector<Cut> cut;
};

// Writes the workbook to `path` (a new file or one to overwrite). At most
// `row_limit` rows a sheet: a table that does not fit keeps the rows that
// do, below a first row that says so.
WorkbookResult write_workbook(const std::string& path, const Workbook& workbook,
                              std::size_t row_limit = k_sheet_rows);

}  // namespace flowpack
