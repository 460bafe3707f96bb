"""flowpack.peaks and flowpack.critical give the numbers of the program's
-crit tables for the same storms."""

import re

import numpy as np
import pandas as pd
import pytest

import flowpack
from conftest import GOLDEN, read_csv_rows


def expected_rows(path):
    header, *rows = read_csv_rows(path)
    return header, rows


@pytest.mark.parametrize("case,statistic", [("wbnm_study_wildcard", "median"),
                                            ("wbnm_study_statistics", "upper_median")])
def test_study_of_a_folder_gives_the_program_s_study_table(case, statistic):
    case = GOLDEN / case
    study = flowpack.critical(str(case / "input" / "*_Meta.out"), statistic=statistic).study
    header, rows = expected_rows(case / "expected" / "flowpack_study.csv")
    assert header[4].lower() == study.columns[4] and len(study) == len(rows)
    for (_, got), want in zip(study.iterrows(), rows):
        assert [got["location"], got["group"], got["representative storm"]] == [
            want[0], want[1], want[5]]
        np.testing.assert_allclose(
            [got["AEP (%)"], got["critical duration (min)"], got.iloc[4],
             got["representative peak"], got["storms"]],
            [float(want[k] or "nan") for k in (2, 3, 4, 6, 7)], atol=0.005)


# golden case, its inputs, options, the group's table and its group
GROUP_TABLES = [
    ("wbnm_study_wildcard", "Q*_Meta.out", {}, "Q1p_Meta_critical.out.csv", "Q1p_Meta"),
    ("wbnm_study_wildcard", "Q*_Meta.out", {}, "Q5p_Meta_critical.out.csv", "Q5p_Meta"),
    ("wbnm_study_statistics", "*_Meta.out", {"statistic": "upper_median"},
     "0.2EY_Meta_critical.out.csv", "0.2EY_Meta"),
    ("wbnm_mw_critical", "Q100_Meta.out", {}, "Q100_Meta_critical.out.csv", None),
    ("rafts_mr_critical", "Q100.tot", {"kind": "rafts", "event_names": "events.txt"},
     "Q100_critical.tot.csv", None),
]


@pytest.mark.parametrize("case,pattern,options,table_name,group", GROUP_TABLES,
                         ids=[f"{t[0]}-{t[3]}" for t in GROUP_TABLES])
def test_group_tables_give_the_program_s_numbers(case, pattern, options, table_name, group):
    folder = GOLDEN / case / "input"
    options = {k: (str(folder / v) if k == "event_names" else v) for k, v in options.items()}
    table = flowpack.critical(str(folder / pattern), **options).table
    if group is None:
        assert table["group"].nunique() == 1
    else:
        table = table[table["group"] == group]
    header, rows = expected_rows(GOLDEN / case / "expected" / table_name)
    # The figure of every duration: "Median 30 min", "Upper median 60 min", ...
    figures = [k for k, title in enumerate(header) if re.fullmatch(r"[A-Za-z ]+ \d+ min", title)
               and not title.startswith(("Min ", "Max ", "Storms "))]
    assert [header[k].lower() for k in figures] == [c for c in table.columns if c.endswith(" min")]
    assert len(table) == len(rows)
    for (_, got), want in zip(table.iterrows(), rows):
        assert [got["location"], got["representative storm"]] == [want[0], want[3]]
        np.testing.assert_allclose(
            [got["critical duration (min)"], got.iloc[4], got["representative peak"],
             got["storms"], *[got[header[k].lower()] for k in figures]],
            [float(want[k]) for k in (1, 2, 4, 5)] + [float(want[k]) for k in figures],
            atol=0.0005)


def test_peaks_in_long_form_and_critical_from_them():
    case = GOLDEN / "wbnm_study_wildcard"
    long = flowpack.peaks(str(case / "input" / "Q*_Meta.out"))
    assert list(long.columns) == ["storm", "group", "AEP (%)", "duration (min)", "pattern",
                                  "location", "peak", "file"]
    # 15 storms, each with a peak at both locations.
    assert len(long) == 30 and set(long["group"]) == {"Q1p_Meta", "Q1p_CC_Meta", "Q5p_Meta"}
    first = long.iloc[0]
    assert first["file"].endswith(first["storm"] + ".out")
    # The program's peak summary: each location's largest peak and the file it came from.
    _, rows = expected_rows(case / "expected" / "Q_peak_Q__Meta.out.csv")
    largest = long.loc[long.groupby("location", sort=False)["peak"].idxmax()]
    for (_, got), want in zip(largest.iterrows(), rows):
        assert [got["location"], got["storm"]] == [want[0], want[2]]
        assert got["peak"] == pytest.approx(float(want[1]), abs=0.0005)
    # The same answers from the frame as from the files, and a filtered frame
    # is a study of what is left.
    pd.testing.assert_frame_equal(flowpack.critical(long).study,
                                  flowpack.critical(str(case / "input" / "Q*_Meta.out")).study)
    only_1p = flowpack.critical(long[long["group"] == "Q1p_Meta"])
    assert set(only_1p.table["group"]) == {"Q1p_Meta"}


def test_storm_names_without_a_duration_are_warned_and_left_out():
    folder = GOLDEN / "wbnm_critical_names_refused" / "input"
    with pytest.warns(flowpack.FlowpackWarning, match="No single storm duration"):
        long = flowpack.peaks(str(folder / "Q100_*_Meta.out"))
    assert "Q100_100mm_Meta" not in set(long["storm"])
