#!/usr/bin/python3
"""Reads back the workbook a -crit -xlsx run wrote and checks it against the
.csv tables written beside it:

    check_workbook.py FOLDER [OTHER_FOLDER]

Every table sheet holds exactly the cells of one .csv table of FOLDER (numbers
as numbers, blanks as empty cells): Study the study table (or the one group's
table), each group's sheet its critical table, Peaks the long form; every
group table has its sheet. Each table sheet has its heading row frozen and an
autofilter over the whole table, prints landscape and one page wide with the
heading row on every page, a group sheet with its per-duration columns folded
into a closed outline; About explains every column of every sheet. Each
group's sheet of representative hydrographs ("<group> hydrographs") has a
time column and a column per location whose largest value is that location's
representative peak in the group's table, and a chart. With OTHER_FOLDER (the
same run by another build, flowpack.exe say), its workbook must hold the same
sheets and cells, but for the date of the run, its folder and its command line.
Prints what differs and exits 1; exits 0 when all is well.
"""
import csv
import glob
import os
import re
import sys
import zipfile

import openpyxl

FAULTS = []


def fault(text):
    FAULTS.append(text)


def csv_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    table = [rows[0]]
    for row in rows[1:]:
        cells = []
        for text in row:
            text = text.strip()
            try:
                cells.append(float(text))
            except ValueError:
                cells.append(text)
        table.append(cells)
    return table


def sheet_rows(sheet):
    rows = []
    for row in sheet.iter_rows(values_only=True):
        rows.append(["" if v is None else float(v) if isinstance(v, (int, float)) else v
                     for v in row])
    return rows


def check_form(name, sheet, rows):
    if sheet.freeze_panes != "A2":
        fault(f"{name}: heading row not frozen ({sheet.freeze_panes})")
    want = f"A1:{openpyxl.utils.get_column_letter(len(rows[0]))}{len(rows)}"
    if sheet.auto_filter.ref != want:
        fault(f"{name}: autofilter {sheet.auto_filter.ref}, not {want}")
    for column in range(1, len(rows[0]) + 1):
        letter = openpyxl.utils.get_column_letter(column)
        width = sheet.column_dimensions[letter].width
        longest = max(len(str(row[column - 1])) for row in rows[1:]) if len(rows) > 1 else 0
        if width is None or width < min(longest, 60):
            fault(f"{name}: column {letter} is {width} wide for {longest} characters")


DETAIL = re.compile(r"^(Median|Upper median|Mean|Min|Max|Storms) [0-9.]+ min$")


def check_print(name, sheet, headings):
    """Printed for a report: landscape, one page wide, the heading row on
    every page; a group's per-duration columns folded away, closed."""
    setup = sheet.page_setup
    if setup.orientation != "landscape":
        fault(f"{name}: printed {setup.orientation}, not landscape")
    if not sheet.sheet_properties.pageSetUpPr.fitToPage or setup.fitToWidth not in (1, None):
        fault(f"{name}: not printed one page wide")
    if sheet.print_title_rows not in ("1:1", "$1:$1"):
        fault(f"{name}: heading row not repeated on every page ({sheet.print_title_rows})")
    for column, heading in enumerate(headings, start=1):
        dimension = sheet.column_dimensions[openpyxl.utils.get_column_letter(column)]
        folded = dimension.hidden and dimension.outline_level == 1
        if bool(DETAIL.match(str(heading))) != folded:
            fault(f"{name}: column {heading} {'' if folded else 'not '}folded")


def check_hydrographs(name, rows, tables):
    """The sheet's columns peak at the representative peaks of one group's
    table (a long group's name is cut short in the sheet's name, and a
    multi-storm file's group table is named after the file, so the table is
    found by its numbers)."""
    if rows[0][0] not in ("Time (min)", "Time (h)"):
        fault(f"{name}: first column {rows[0][0]}")
    maxima = {}
    for column, location in enumerate(rows[0][1:], start=1):
        values = [row[column] for row in rows[1:] if row[column] != ""]
        maxima[location] = max(values) if values else None
    for table in tables.values():
        if "Representative peak" not in table[0]:
            continue
        at = table[0].index("Representative peak")
        peaks = {row[0]: row[at] for row in table[1:]}
        if all(location in peaks and peak is not None and abs(peak - peaks[location]) <= 0.0005
               for location, peak in maxima.items()):
            return
    fault(f"{name}: its columns' peaks {maxima} are no group table's representative peaks")


def check_folder(folder):
    book = openpyxl.load_workbook(os.path.join(folder, "flowpack_study.xlsx"))
    tables = {os.path.basename(p): csv_rows(p) for p in glob.glob(os.path.join(folder, "*.csv"))
              if "_peak_Q" not in os.path.basename(p)}
    names = book.sheetnames
    if names[0] != "Study" or names[-3:] != ["Peaks", "Storms to run", "About"]:
        fault(f"sheets in the wrong order: {names}")
    matched = set()
    hydrograph_sheets = [n for n in names if n.endswith(" hydrographs")]
    for name in hydrograph_sheets:
        check_hydrographs(name, sheet_rows(book[name]), tables)
    with zipfile.ZipFile(os.path.join(folder, "flowpack_study.xlsx")) as z:
        charts = [n for n in z.namelist() if n.startswith("xl/charts/chart")]
    if len(charts) != len(hydrograph_sheets):
        fault(f"{len(charts)} charts for {len(hydrograph_sheets)} sheets of hydrographs")
    for name in names[:-2]:
        if name in hydrograph_sheets:
            continue
        rows = sheet_rows(book[name])
        same = [t for t, table in tables.items() if table == rows]
        if not same:
            fault(f"sheet {name} equals no .csv table")
        matched.update(same)
        check_form(name, book[name], rows)
        check_print(name, book[name], rows[0])
    missing = set(tables) - matched
    if missing:
        fault(f"tables without a sheet: {sorted(missing)}")
    about = sheet_rows(book["About"])
    explained = {(row[0], row[1]) for row in about[1:] if row[2]}
    for name in names[:-1]:
        for heading in sheet_rows(book[name])[0]:
            if (name, heading) not in explained:
                fault(f"About does not explain {name}: {heading}")
    return book


def main():
    book = check_folder(sys.argv[1])
    if len(sys.argv) > 2:
        other = openpyxl.load_workbook(os.path.join(sys.argv[2], "flowpack_study.xlsx"))
        if other.sheetnames != book.sheetnames:
            fault(f"other workbook's sheets: {other.sheetnames}")
        for name in book.sheetnames:
            # The date, the folder and the command line are those of each run
            # (the browser's page names the default switches it passes).
            own = (["Date of the run"], ["Folder"], ["Command line"])
            mine = [r for r in sheet_rows(book[name]) if r[1:2] not in own]
            theirs = [r for r in sheet_rows(other[name]) if r[1:2] not in own]
            if name in other.sheetnames and mine != theirs:
                fault(f"other workbook's sheet {name} differs")
    for text in FAULTS:
        print(text)
    sys.exit(1 if FAULTS else 0)


if __name__ == "__main__":
    main()
