#pragma once
// The files of a -crit run's tables and pages, written on units like every
// other output, each announced on the console once complete.

#include <string>
#include <string_view>

#include "store/result_table.h"

namespace flowpack {

// Writes `text` to the output `name`, then `console_line` and the name.
void write_text_output(const std::string& name, std::string_view text,
                       std::string_view console_line);

// Writes the table's .csv text to the output `name` a row at a time, then
// `console_line` and the name.
void write_table_output(const std::string& name, const ResultTable& table,
                        std::string_view console_line);

}  // namespace flowpack
