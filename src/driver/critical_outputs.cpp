/*
 * Writes a -crit output to a unit opened for output, closes the unit, and only then prints its
 * name. A printed name therefore follows a finished file. Tables go out as .csv text in chunks.
 */
#include "driver/critical_outputs.h"

#include "analysis/table_csv.h"
#include "support/console.h"
#include "support/output_file.h"
#include "support/units.h"

namespace flowpack {

void write_text_output(const std::string& name, std::string_view text,
                       std::string_view console_line) {
  int unit = open_unit(FileRole::output, name);
  {
    // The braces end the OutputFile before its unit is closed.
    OutputFile out(unit_stream(unit));
    out.text(text);
  }
  close_unit(unit);
  console_write(std::string(console_line) + name + "\n");
}

void write_table_output(const std::string& name, const ResultTable& table,
                        std::string_view console_line) {
  int unit = open_unit(FileRole::output, name);
  {
    OutputFile out(unit_stream(unit));
    // A row at a time: the text of a long table is never held whole.
    std::string rows;
    append_csv_headings(rows, table);
    for (std::size_t r = 0; r < table.row_count(); ++r) {
      append_csv_row(rows, table, r);
      // Rows build up to 64 KiB of text, which is then written and cleared; whatever is left goes
      // out after the loop.
      if (rows.size() >= 65536) {
        out.text(rows);
        rows.clear();
      }
    }
    out.text(rows);
  }
  close_unit(unit);
  console_write(std::string(console_line) + name + "\n");
}

}  // namespace flowpack
