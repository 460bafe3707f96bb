#pragma once
// A result table as .csv text, as every result table of a -crit run is
// written: quoted headings, text cells quoted, number cells right-aligned in
// 16 characters as in the peak summaries, blanks empty, CRLF line ends.

#include <cstddef>
#include <string>
#include <string_view>

#include "store/result_table.h"

namespace flowpack {

std::string table_csv(const ResultTable& table);

// The same a line at a time, for a writer that never holds a long table's
// text whole: the headings, and row `row`, each appended to `out`.
void append_csv_headings(std::string& out, const ResultTable& table);
void append_csv_row(std::string& out, const ResultTable& table, std::size_t row);

// A number cell right-aligned in 16 characters, as the peak summaries write
// them; a number too wide fills the field with asterisks.
void right_aligned(std::string& out, std::string_view number);

}  // namespace flowpack
