#pragma once
// A table of results as plain rows of text: the one form from which a
// result table's .csv text and its workbook sheet are both made, so that
// the two always hold the same cells.

#include <cstddef>
#include <initializer_list>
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
  // A column of detail (one of many per-duration columns): a workbook folds
  // it into an outline, closed, so that the main columns print legibly.
  bool detail = false;
};

struct ResultTable {
  std::string title;  // the workbook's sheet name for it
  std::vector<TableColumn> columns;
  // Row by row, one cell per column, the cells' text one after another with
  // where each ends: a study's long form has millions of cells, and most are
  // a few characters. A number cell holds the number as the .csv text
  // writes it; an empty cell is a blank.
  std::string text;
  std::vector<std::size_t> ends;

  std::size_t row_count() const { return columns.empty() ? 0 : ends.size() / columns.size(); }
  std::string_view cell(std::size_t row, std::size_t column) const {
    const std::size_t at = row * columns.size() + column;
    const std::size_t begin = at == 0 ? 0 : ends[at - 1];
    return std::string_view(text).substr(begin, ends[at] - begin);
  }
  void add(std::string_view cell) {
    text.append(cell);
    ends.push_back(text.size());
  }
  void add_row(std::initializer_list<std::string_view> cells) {
    for (std::string_view cell : cells) {
      add(cell);
    }
  }
};

}  // namespace flowpack
