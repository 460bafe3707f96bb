"""What the module's tests share: the program to compare with, and readers of
the tables it writes."""

import csv
import os
import shutil
import subprocess
from decimal import Decimal
from pathlib import Path

import numpy as np
import pytest

SOURCE_ROOT = Path(__file__).resolve().parents[2]
GOLDEN = SOURCE_ROOT / "tests" / "golden"


@pytest.fixture(scope="session")
def flowpack_binary():
    binary = os.environ.get("FLOWPACK_BINARY")
    if not binary:
        pytest.skip("FLOWPACK_BINARY names no flowpack program to compare with")
    return binary


def run_program(binary, folder, switches, inputs):
    """Runs flowpack in `folder` with -b, standard input held open."""
    process = subprocess.Popen([binary, "-b", *switches, *inputs], cwd=folder,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
    console, _ = process.stdout.read(), process.wait()
    process.stdin.close()
    process.stdout.close()
    return process.returncode, console.decode(errors="replace")


def copy_inputs(case, folder):
    """The golden case's inputs copied into `folder`."""
    shutil.copytree(GOLDEN / case / "input", folder, dirs_exist_ok=True)
    return folder


class Table:
    """A .ts1 file's times, names and values (NaN for blank cells), with
    half a unit of each cell's last printed digit as its tolerance."""

    def __init__(self, path):
        rows = [line.rstrip("\r\n") for line in open(path, encoding="utf-8")
                if not line.startswith("!")]
        # Counts, Start_Index, End_Index, then the header and the data rows.
        header = rows[3].split(",")
        assert header[0].strip() == "Time (min)"
        self.names = [name.strip() for name in header[1:]]
        cells = [row.split(",") for row in rows[4:]]
        self.times = np.array([float(row[0]) for row in cells])
        self.values = np.array([[float(c) if c.strip() else np.nan for c in row[1:]]
                                for row in cells]).reshape(len(cells), len(self.names))
        self.tolerance = np.array([[half_unit(c) for c in row[1:]]
                                   for row in cells]).reshape(self.values.shape)


def half_unit(cell):
    cell = cell.strip()
    if not cell:
        return 0.0
    # A little over half a unit: the printed digits are of a single-precision value.
    return 0.5001 * 10.0 ** Decimal(cell).as_tuple().exponent


def assert_matches_table(frame, table):
    """`frame` (one storm, a column per location) holds the table's numbers."""
    assert [name.strip() for name in frame.columns] == table.names
    np.testing.assert_allclose(frame.index.to_numpy(), table.times, atol=0.0051, rtol=0)
    values = frame.to_numpy(dtype=np.float64)
    assert np.array_equal(np.isnan(values), np.isnan(table.values)), "blank cells differ"
    difference = np.abs(np.nan_to_num(values) - np.nan_to_num(table.values))
    worst = np.unravel_index(np.argmax(difference - table.tolerance), values.shape)
    assert (difference <= table.tolerance).all(), (
        f"step {worst[0]}, {table.names[worst[1]]}: {values[worst]} against {table.values[worst]}")


def read_csv_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    return [[cell.strip() for cell in row] for row in rows]
