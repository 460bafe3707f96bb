"""flowpack.peaks and flowpack.critical are views of the analysis the
program's -crit run makes: the same tables cell for cell, and its warnings."""

import math
import warnings

import pandas as pd
import pytest

import flowpack
from conftest import GOLDEN, read_csv_rows


def expected_rows(path):
    header, *rows = read_csv_rows(path)
    return header, rows


def same_cell(text, value, column):
    """A cell of the program's table and the frame's value are the same."""
    if value is None or value is pd.NA or (isinstance(value, float) and math.isnan(value)):
        return text == ""
    if isinstance(value, str):
        return text == value
    if column == "AEP (%)":
        # The AEP a name states is kept whole; the tables print four
        # significant figures.
        return float(text) == float(f"{value:.4g}")
    return float(text) == value


def frame_column(heading):
    return "location" if heading == "ID" else (
        heading if heading == "AEP (%)" else heading.lower())


def assert_same_table(frame, path):
    header, rows = expected_rows(path)
    columns = [frame_column(h) for h in header]
    assert len(frame) == len(rows)
    for r, ((_, got), want) in enumerate(zip(frame.iterrows(), rows)):
        for column, text in zip(columns, want):
            assert same_cell(text, got[column], column), (
                f"{path.name} row {r + 1}, {column}: {text!r} against {got[column]!r}")


def program_warnings(case):
    """The WARNINGs the program printed as it ran, in order."""
    text = (GOLDEN / case / "console.txt").read_text(encoding="utf-8")
    return [line[len("WARNING - "):] for line in text.splitlines()
            if line.startswith("WARNING - ")]


# golden case, its inputs, options
STUDIES = [
    ("wbnm_study_workbook", "*_Meta.out", {}),
    ("wbnm_study_wildcard", "Q*_Meta.out", {}),
    ("wbnm_study_uneven", "Q*_Meta.out", {}),
    ("wbnm_study_statistics", "*_Meta.out", {"statistic": "upper_median"}),
    ("wbnm_critical_group", "Q1p_*_Meta.out", {}),
    ("wbnm_mw_critical", "Q100_Meta.out", {}),
    ("wbnm2017_mw_critical", "DES16_2dur_Meta.out", {}),
    ("rafts_mr_critical", "Q100.tot", {"kind": "rafts", "event_names": "events.txt"}),
    ("swmm_group_crit", "q100_*.out", {"kind": "swmm"}),
]


@pytest.mark.parametrize("case,pattern,options", STUDIES, ids=[s[0] for s in STUDIES])
def test_critical_gives_the_program_s_tables_and_warnings(case, pattern, options):
    folder = GOLDEN / case / "input"
    options = {k: (str(folder / v) if k == "event_names" else v) for k, v in options.items()}
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = flowpack.critical(str(folder / pattern), **options)
    given = [w.message.message for w in caught if issubclass(w.category, flowpack.FlowpackWarning)]
    assert given == program_warnings(case)
    expected = GOLDEN / case / "expected"
    groups = list(dict.fromkeys(result.table["group"]))
    tables = sorted(p for p in expected.glob("*critical*.csv"))
    assert len(tables) == len(groups)
    for group in groups:
        path = tables[0] if len(groups) == 1 else expected / f"{group}_critical.out.csv"
        assert_same_table(result.table[result.table["group"] == group], path)
    if (expected / "flowpack_study.csv").exists():
        assert_same_table(result.study, expected / "flowpack_study.csv")


def test_checks_of_storm_names_are_the_program_s_warnings():
    folder = GOLDEN / "wbnm_critical_names_refused" / "input"
    with pytest.warns(flowpack.FlowpackWarning) as caught:
        long = flowpack.peaks(str(folder / "Q100_*_Meta.out"))
    assert [w.message.message for w in caught] == [
        "No storm duration (such as 60m, 2h or 4p5h) in the name of storm: Q100_100mm_Meta",
        "Two different storm durations (60 and 120 min) in the name of storm: Q100_60m_2h_Meta",
        "Critical duration table not written: storms_critical.out.csv",
    ]
    assert long.empty


def test_the_interface_alone_and_the_program_s_version(flowpack_binary):
    assert set(dir(flowpack)) == set(flowpack.__all__) | {"__version__"}
    for name in ("np", "pd", "glob", "os"):
        assert name not in dir(flowpack)
    import subprocess
    banner = subprocess.run([flowpack_binary, "--version"], capture_output=True, text=True,
                            stdin=subprocess.DEVNULL).stdout
    assert f"flowpack {flowpack.__version__}" in banner
    assert flowpack.KINDS == ("wbnm", "rafts", "rorb", "urbs", "kolva", "rows", "xp", "swmm")
    assert flowpack.STATISTICS == ("median", "upper_median", "mean")
    assert flowpack.SWMM_OBJECTS == ("nodes", "links", "subcatchments", "system")


def test_peaks_in_long_form_and_critical_from_them():
    case = GOLDEN / "wbnm_study_wildcard"
    long = flowpack.peaks(str(case / "input" / "Q*_Meta.out"))
    assert list(long.columns) == ["storm", "group", "AEP (%)", "duration (min)", "pattern",
                                  "location", "peak", "file"]
    assert long["peak"].dtype == "float32"
    # 15 storms, each with a peak at both locations.
    assert len(long) == 30 and set(long["group"]) == {"Q1p_Meta", "Q1p_CC_Meta", "Q5p_Meta"}
    first = long.iloc[0]
    assert first["file"].endswith(first["storm"] + ".out")
    # The program's long form, row for row.
    _, rows = expected_rows(case / "expected" / "flowpack_peaks.csv")
    assert [[r[0], r[1], r[5]] for r in rows] == long[["storm", "group", "location"]].values.tolist()
    # The program's peak summary: each location's largest peak, which the
    # storm it names has there.
    _, rows = expected_rows(case / "expected" / "Q_peak_Q__Meta.out.csv")
    largest = long.groupby("location", sort=False)["peak"].max()
    for location, storm, peak in [(r[0], r[2], float(r[1])) for r in rows]:
        assert largest[location] == pytest.approx(peak, abs=0.0005)
        own = long[(long["location"] == location) & (long["storm"] == storm)]["peak"]
        assert own.iloc[0] == largest[location]
    # The same answers from the frame as from the files, and a filtered frame
    # is a study of what is left.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", flowpack.FlowpackWarning)
        pd.testing.assert_frame_equal(flowpack.critical(long).study,
                                      flowpack.critical(str(case / "input" / "Q*_Meta.out")).study)
        only_1p = flowpack.critical(long[long["group"] == "Q1p_Meta"])
    assert set(only_1p.table["group"]) == {"Q1p_Meta"}
