#pragma once
// A result table as .csv text, as every result table of a -crit run is
// written: quoted headings, text cells quoted, number cells right-aligned in
// 16 characters as in the peak summaries, blanks empty, CRLF line ends.

#include <string>
#include <string_view>

#include "store/result_table.h"

namespace flowpack {

std::string table_csv(const ResultTable& table);

// Writes the table's .csv text to the output `name`, then `console_line`
// and the name.
void write_table_output(const std::string& name, const ResultTable& table,
                        std::string_view console_line);

}  // namespace flowpack
