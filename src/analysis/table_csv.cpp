/*
 * Writes a result table as CSV text: table_csv appends the headings line, then each row in turn,
 * through the same two appenders a streaming writer can call itself. Text cells are quoted, and
 * number cells are padded to one fixed width.
 */
#include "analysis/table_csv.h"

#include "support/output_file.h"

namespace flowpack {

namespace {

// Number cells are right-aligned in 16 characters, as in the peak summaries.
constexpr std::size_t k_width = 16;

}  // namespace

void right_aligned(std::string& out, std::string_view number) {
  // A 17-character number becomes 16 asterisks, so every number cell keeps the same width.
  if (number.size() > k_width) {
    out.append(k_width, '*');
    return;
  }
  out.append(k_width - number.size(), ' ');
  out.append(number);
}

void append_csv_headings(std::string& out, const ResultTable& table) {
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (c > 0) {
      out.push_back(',');
    }
    append_quoted(out, table.columns[c].heading);
  }
  out.append("\r\n");
}

void append_csv_row(std::string& out, const ResultTable& table, std::size_t row) {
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

std::string table_csv(const ResultTable& table) {
  std::string out;
  append_csv_headings(out, table);
  for (std::size_t r = 0; r < table.row_count(); ++r) {
    append_csv_row(out, table, r);
  }
  return out;
}

}  // namespace flowpack
