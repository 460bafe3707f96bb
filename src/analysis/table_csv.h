#pragma once
// A result table as .csv text, as every result table of a -crit run is
// written: quoted headings, text cells quoted, number cells right-aligned in
// 16 characters as in the peak summaries, blanks empty, CRLF line ends.

#include <initializer_list>
#include <string>

#include "store/result_table.h"

namespace flowpack {

std::string table_csv(const ResultTable& table);

// Appends a row's cells to the table.
void add_row(ResultTable& table, std::initializer_list<std::string> cells);

}  // namespace flowpack
