#include "writers/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <map>
#include <system_error>

#include "support/text.h"

namespace flowpack {

namespace {

// Excel's longest text in a cell, and its widest column.
constexpr std::size_t k_cell_text_max = 32767;
constexpr std::size_t k_widest = 60;

// Characters as a reader counts them: UTF-8 bytes other than continuations.
std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The first `count` characters of the text (all of it when shorter).
std::string_view first_characters(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) {
      return text.substr(0, i);
    }
  }
  return text;
}

std::string failure_text(lxw_error error, int system_error) {
  std::string text = lxw_strerror(error);
  if (system_error != 0) {
    text += " (" + std::generic_category().message(system_error) + ")";
  }
  return text;
}

struct Writer {
  lxw_workbook* book = nullptr;
  lxw_format* heading = nullptr;
  lxw_format* number_heading = nullptr;  // right-aligned over its numbers
  // Text is set in by two characters, so that it never touches a number
  // right-aligned in the column before it.
  lxw_format* text_cell = nullptr;
  std::map<std::size_t, lxw_format*> decimals_formats;

  // The format that shows a number with `decimals` decimals, as the .csv
  // text writes it (7.000, not 7).
  lxw_format* decimals_format(std::size_t decimals) {
    auto [at, added] = decimals_formats.try_emplace(decimals, nullptr);
    if (added) {
      at->second = workbook_add_format(book);
      const std::string pattern = "0." + std::string(decimals, '0');
      format_set_num_format(at->second, pattern.c_str());
    }
    return at->second;
  }
  lxw_error error = LXW_NO_ERROR;
  int system_error = 0;

  void check(lxw_error e) {
    if (e != LXW_NO_ERROR && error == LXW_NO_ERROR) {
      error = e;
      system_error = errno;
    }
  }
  void text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, std::string_view value,
            lxw_format* format = nullptr) {
    const std::string cell(first_characters(value, k_cell_text_max));
    check(worksheet_write_string(sheet, row, column, cell.c_str(), format));
  }
  void number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, std::string_view value,
              lxw_format* format) {
    double x = 0.0;
    auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), x);
    if (failed != std::errc{} || end != value.data() + value.size()) {
      text(sheet, row, column, value);  // "NaN" and the like stay as the .csv writes them
      return;
    }
    check(worksheet_write_number(sheet, row, column, x, format));
  }
};

std::vector<double> column_widths(const ResultTable& table, std::size_t rows) {
  std::vector<std::size_t> widest(table.columns.size());
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    widest[c] = characters(table.columns[c].heading) + 3;  // room for the filter button
  }
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      widest[c] = std::max(widest[c], characters(table.cell(r, c)));
    }
  }
  std::vector<double> widths;
  for (std::size_t w : widest) {
    // Room for the indent of text too.
    widths.push_back(static_cast<double>(std::min(std::max<std::size_t>(w, 6), k_widest) + 4));
  }
  return widths;
}

// The decimals every number of a column is written with, when they all have
// the same number of them (0: none, or they differ).
std::size_t column_decimals(const ResultTable& table, std::size_t column, std::size_t rows) {
  std::size_t decimals = 0;
  bool first = true;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::string_view cell = table.cell(r, column);
    if (cell.empty()) {
      continue;
    }
    const std::size_t point = cell.find('.');
    const std::size_t here = point == std::string_view::npos ? 0 : cell.size() - point - 1;
    if (!first && here != decimals) {
      return 0;
    }
    decimals = here;
    first = false;
  }
  return decimals;
}

// Column widths, and the columns of detail folded into a closed outline: a
// group's table of 21 durations has 91 columns, of which six are its
// answer. Each run of detail columns is one fold; the column after it
// carries the button that opens it.
void set_columns(Writer& w, lxw_worksheet* ws, const ResultTable& table,
                 const std::vector<double>& widths) {
  bool folds = false;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    const bool detail = table.columns[c].detail;
    const bool after_fold = !detail && c > 0 && table.columns[c - 1].detail;
    lxw_row_col_options options{};
    options.hidden = detail ? LXW_TRUE : LXW_FALSE;
    options.level = detail ? 1 : 0;
    options.collapsed = after_fold ? LXW_TRUE : LXW_FALSE;
    folds = folds || detail;
    w.check(worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     widths[c], nullptr, &options));
  }
  if (folds) {
    // The buttons to the left of the columns they open.
    worksheet_outline_settings(ws, LXW_TRUE, LXW_TRUE, LXW_FALSE, LXW_FALSE);
  }
}

// The chart of a sheet of hydrographs, beside its columns: a scatter of
// straight lines, so that time is drawn to scale and a blank cell (a time
// another line keeps) is passed over rather than drawn as zero.
void insert_line_chart(Writer& w, lxw_worksheet* ws, const std::string& name,
                       const WorkbookSheet& sheet, const std::string& value_title,
                       std::size_t rows) {
  const std::size_t columns = sheet.table.columns.size();
  if (rows == 0 || columns < 2) {
    return;
  }
  lxw_chart* chart = workbook_add_chart(w.book, LXW_CHART_SCATTER_STRAIGHT);
  const auto last = static_cast<lxw_row_t>(rows);
  for (std::size_t c = 1; c < columns; ++c) {
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, name.c_str(), 1, 0, last, 0);
    chart_series_set_values(series, name.c_str(), 1, static_cast<lxw_col_t>(c), last,
                            static_cast<lxw_col_t>(c));
    chart_series_set_name_range(series, name.c_str(), 0, static_cast<lxw_col_t>(c));
  }
  chart_title_set_name(chart, sheet.table.title.c_str());
  chart_axis_set_name(chart->x_axis, sheet.table.columns.front().heading.c_str());
  chart_axis_set_name(chart->y_axis, value_title.c_str());
  chart_show_blanks_as(chart, LXW_CHART_BLANKS_AS_CONNECTED);
  lxw_chart_options options{};
  options.x_scale = 2.0;
  options.y_scale = 1.6;
  w.check(worksheet_insert_chart_opt(ws, 1, static_cast<lxw_col_t>(columns + 1), chart, &options));
}

void write_sheet(Writer& w, const std::string& name, const WorkbookSheet& sheet,
                 std::size_t row_limit, WorkbookResult& result,
                 const WorkbookChart* chart = nullptr) {
  const ResultTable& table = sheet.table;
  lxw_worksheet* ws = workbook_add_worksheet(w.book, name.c_str());
  if (ws == nullptr) {
    w.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    return;
  }
  const std::size_t rows = table.row_count();
  const bool cut = rows + 1 > row_limit;
  // A cut table says so in its first row, above the headings.
  const std::size_t kept = cut ? row_limit - 2 : rows;
  const auto top = static_cast<lxw_row_t>(cut ? 1 : 0);
  set_columns(w, ws, table, column_widths(table, kept));
  if (table.columns.empty()) {
    return;
  }
  const auto last_column = static_cast<lxw_col_t>(table.columns.size() - 1);
  worksheet_freeze_panes(ws, static_cast<lxw_row_t>(top + 1), 0);
  // Printed for a report: across the page, every column on it, the
  // headings on every page.
  worksheet_set_landscape(ws);
  worksheet_fit_to_pages(ws, 1, 0);
  w.check(worksheet_repeat_rows(ws, top, top));
  w.check(worksheet_autofilter(ws, top, 0, static_cast<lxw_row_t>(top + kept), last_column));
  if (cut) {
    w.text(ws, 0, 0,
           "This sheet holds the first " + std::to_string(kept) + " of " + std::to_string(rows) +
               " rows, as many as fit in a sheet; " +
               (sheet.whole_in.empty() ? std::string("the rest are left out")
                                       : sheet.whole_in + " holds them all"));
    result.cut.push_back({name, kept, rows, sheet.whole_in});
  }
  if (chart != nullptr && !cut) {
    insert_line_chart(w, ws, name, sheet, chart->value_title, kept);
  }
  std::vector<lxw_format*> formats(table.columns.size(), nullptr);
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const bool number = table.columns[c].kind == CellKind::number;
    w.text(ws, top, static_cast<lxw_col_t>(c), table.columns[c].heading,
           number ? w.number_heading : w.heading);
    const std::size_t decimals = number ? column_decimals(table, c, kept) : 0;
    formats[c] = decimals > 0 ? w.decimals_format(decimals) : nullptr;
  }
  for (std::size_t r = 0; r < kept && w.error == LXW_NO_ERROR; ++r) {
    const auto row = static_cast<lxw_row_t>(top + 1 + r);
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const std::string_view cell = table.cell(r, c);
      if (cell.empty()) {
        continue;
      }
      if (table.columns[c].kind == CellKind::number) {
        w.number(ws, row, static_cast<lxw_col_t>(c), cell, formats[c]);
      } else {
        w.text(ws, row, static_cast<lxw_col_t>(c), cell, w.text_cell);
      }
    }
  }
}

// The About sheet: the run's facts, then every column of every sheet.
WorkbookSheet about_sheet(const Workbook& workbook, const std::vector<std::string>& names) {
  WorkbookSheet about;
  about.table.columns = {{"Sheet", CellKind::text, ""},
                         {"Column", CellKind::text, ""},
                         {"Meaning", CellKind::text, ""}};
  for (const auto& [what, value] : workbook.facts) {
    about.table.add_row({"", what, value});
  }
  for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
    for (const TableColumn& column : workbook.sheets[s].table.columns) {
      about.table.add_row({names[s], column.heading, column.meaning});
    }
  }
  return about;
}

}  // namespace

std::string sheet_title_ending(std::string_view name, std::string_view ending) {
  const std::size_t room =
      LXW_SHEETNAME_MAX > characters(ending) ? LXW_SHEETNAME_MAX - characters(ending) : 0;
  return std::string(first_characters(name, room)) + std::string(ending);
}

std::string sheet_name(const std::string& wished, std::vector<std::string>& used) {
  std::string name = wished;
  for (char& c : name) {
    if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos ||
        static_cast<unsigned char>(c) < 0x20) {
      c = '_';
    }
  }
  auto taken = [&used](const std::string& candidate) {
    return std::any_of(used.begin(), used.end(),
                       [&](const std::string& u) { return same_text(u, candidate); });
  };
  auto fitted = [](std::string text, std::size_t room) {
    text = std::string(first_characters(text, room));
    // An apostrophe may neither start nor end a sheet's name.
    while (!text.empty() && text.back() == '\'') {
      text.pop_back();
    }
    const std::size_t start = text.find_first_not_of('\'');
    return start == std::string::npos ? std::string() : text.substr(start);
  };
  std::string candidate = fitted(name, LXW_SHEETNAME_MAX);
  if (candidate.empty()) {
    candidate = "Sheet";
  }
  for (int n = 2; taken(candidate); ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    candidate = fitted(name, LXW_SHEETNAME_MAX - suffix.size()) + suffix;
  }
  used.push_back(candidate);
  return candidate;
}

WorkbookResult write_workbook(const std::string& path, const Workbook& workbook,
                              std::size_t row_limit) {
  WorkbookResult result;
  // Rows are written in order and go to the file as they come, so that a
  // sheet of a million rows needs no more memory than one row.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  Writer w;
  errno = 0;
  w.book = workbook_new_opt(path.c_str(), &options);
  if (w.book == nullptr) {
    result.reason = failure_text(LXW_ERROR_CREATING_XLSX_FILE, errno);
    return result;
  }
  w.heading = workbook_add_format(w.book);
  format_set_bold(w.heading);
  w.number_heading = workbook_add_format(w.book);
  format_set_bold(w.number_heading);
  format_set_align(w.number_heading, LXW_ALIGN_RIGHT);
  format_set_indent(w.heading, 2);
  w.text_cell = workbook_add_format(w.book);
  format_set_indent(w.text_cell, 2);
  lxw_doc_properties properties{};
  properties.created = std::time(nullptr);
  w.check(workbook_set_properties(w.book, &properties));
  // Sheets of fixed names keep them; sheets named after the data give way.
  // Excel keeps "History" for itself.
  std::vector<std::string> used{"History"};
  const std::string about_name = sheet_name("About", used);
  std::vector<std::string> names(workbook.sheets.size());
  for (bool fixed : {true, false}) {
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
      if (workbook.sheets[s].fixed_name == fixed) {
        names[s] = sheet_name(workbook.sheets[s].table.title, used);
      }
    }
  }
  const WorkbookSheet about = about_sheet(workbook, names);
  for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
    const WorkbookChart* chart = nullptr;
    for (const WorkbookChart& c : workbook.charts) {
      chart = c.sheet == s ? &c : chart;
    }
    write_sheet(w, names[s], workbook.sheets[s], row_limit, result, chart);
  }
  write_sheet(w, about_name, about, row_limit, result);
  errno = 0;
  const lxw_error closed = workbook_close(w.book);
  w.check(closed);
  if (w.error != LXW_NO_ERROR) {
    result.reason = failure_text(w.error, w.system_error);
    return result;
  }
  result.written = true;
  return result;
}

}  // namespace flowpack
