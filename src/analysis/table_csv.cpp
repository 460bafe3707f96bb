#include "analysis/table_csv.h"

#include "analysis/critical_duration.h"
#include "support/output_file.h"

namespace flowpack {

std::string table_csv(const ResultTable& table) {
  std::string out;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (c > 0) {
      out.push_back(',');
    }
    append_quoted(out, table.columns[c].heading);
  }
  out.append("\r\n");
  const std::size_t rows = table.row_count();
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      if (c > 0) {
        out.push_back(',');
      }
      const std::string_view cell = table.cell(r, c);
      if (table.columns[c].kind == CellKind::text) {
        append_quoted(out, cell);
      } else if (!cell.empty()) {
        right_aligned(out, cell);
      }
    }
    out.append("\r\n");
  }
  return out;
}

void add_row(ResultTable& table, std::initializer_list<std::string> cells) {
  table.cells.insert(table.cells.end(), cells.begin(), cells.end());
}

}  // namespace flowpack
