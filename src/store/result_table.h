#pragma once
// A table of results as plain rows of text: the one form from which a
// result table's .csv text and its workbook sheet are both made, so that
// the two always hold the same cells.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace flowpack {

enum class CellKind { text, number };

struct TableColumn {
  std::string heading;
  CellKind kind = CellKind::number;
  // What the column holds, with its unit: the workbook's About sheet.
  std::string meaning;
};

struct ResultTable {
  std::string title;  // the workbook's sheet name for it
  std::vector<TableColumn> columns;
  // Row by row, one cell per column. A number cell holds the number as the
  // .csv text writes it; an empty cell is a blank.
  std::vector<std::string> cells;

  std::size_t row_count() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
  std::string_view cell(std::size_t row, std::size_t column) const {
    return cells[row * columns.size() + column];
  }
};

}  // namespace flowpack
