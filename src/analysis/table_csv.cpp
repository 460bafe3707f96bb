#include "analysis/table_csv.h"

#include "analysis/critical_duration.h"
#include "support/console.h"
#include "support/output_file.h"
#include "support/units.h"

namespace flowpack {

namespace {

void append_headings(std::string& out, const ResultTable& table) {
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (c > 0) {
      out.push_back(',');
    }
    append_quoted(out, table.columns[c].heading);
  }
  out.append("\r\n");
}

void append_row(std::string& out, const ResultTable& table, std::size_t row) {
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (c > 0) {
      out.push_back(',');
    }
    const std::string_view cell = table.cell(row, c);
    if (table.columns[c].kind == CellKind::text) {
      append_quoted(out, cell);
    } else if (!cell.empty()) {
      right_aligned(out, cell);
    }
  }
  out.append("\r\n");
}

}  // namespace

std::string table_csv(const ResultTable& table) {
  std::string out;
  append_headings(out, table);
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    append_row(out, table, r);
  }
  return out;
}

void write_table_output(const std::string& name, const ResultTable& table,
                        std::string_view console_line) {
  int unit = open_unit(FileRole::output, name);
  {
    OutputFile out(unit_stream(unit));
    // A row at a time: the text of a long table is never held whole.
    std::string rows;
    append_headings(rows, table);
    for (std::size_t r = 0; r < table.row_count(); ++r) {
      append_row(rows, table, r);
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
