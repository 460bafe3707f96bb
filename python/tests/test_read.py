"""flowpack.read gives the numbers of the tables the program writes, for
every input kind; faults raise and leave the interpreter going."""

import shutil
import threading
from pathlib import Path

import numpy as np
import pandas as pd
import pytest

import flowpack
from conftest import GOLDEN, SOURCE_ROOT, Table, assert_matches_table, copy_inputs, run_program


def test_bundled_example_gives_the_tables_the_program_writes(tmp_path, flowpack_binary):
    shutil.copy(SOURCE_ROOT / "examples" / "Q100_Meta.out", tmp_path)
    status, console = run_program(flowpack_binary, tmp_path, [], ["Q100_Meta.out"])
    assert status == 0, console

    frame = flowpack.read(SOURCE_ROOT / "examples" / "Q100_Meta.out")
    assert_matches_table(frame, Table(tmp_path / "Q100_Meta_tot.ts1"))
    assert frame.index.name == "Time (min)"
    assert frame.attrs["kind"] == "wbnm"
    assert frame.attrs["file"].endswith("Q100_Meta.out")
    local = flowpack.read(SOURCE_ROOT / "examples" / "Q100_Meta.out", local=True)
    assert_matches_table(local, Table(tmp_path / "Q100_Meta_loc.ts1"))


# the folder of the input, the input, read()'s options, the program's switches (.ts1 output)
KINDS = [
    ("wbnm_mw_three_storms", "Q100_Meta.out", {}, ["-mw"]),
    ("wbnm2017_mw_simulations", "DES16_2dur_Meta.out", {}, ["-mw"]),
    ("rafts_single_tot_widths", "Q100.tot", {"kind": "rafts"}, ["-rafts"]),
    ("rafts_mr_ts1", "Q100.loc", {"kind": "rafts", "event_names": "events.txt"},
     ["-rafts", "-mr", "events.txt"]),
    ("rorb_blocks_ts1", "Q100_1h.out", {"kind": "rorb", "dt": 5}, ["-rorb", "-dt5"]),
    ("urbs_wrapped_rows", "design.q", {"kind": "urbs"}, ["-urbs"]),
    ("urbs_date_month_end", "jan2001.q", {"kind": "urbs", "dates": True}, ["-urbs", "-date"]),
    ("kolva_shared_step_ts1", "weir.bc", {"kind": "kolva"}, ["-kolva"]),
    ("rows_blocks_csv", "inflows.txt", {"kind": "rows"}, ["-rows"]),
    ("xp_marked_pollutants_ts1", "storm.int", {}, ["-xp"]),
    ("swmm_nodes_csv", "model.out", {}, ["-swmm"]),
    ("swmm_links_lps_ts1", "model.out", {"objects": "links"}, ["-links"]),
    ("swmm_runoff_ts2", "model.out", {"objects": "subcatchments"}, ["-runoff"]),
    ("swmm_node_depth_csv", "model.out", {"variable": "depth"}, ["-vardepth"]),
    ("swmm_link_velocity_cfs_ts1", "model.out", {"objects": "links", "variable": "Velocity"},
     ["-links", "-varVelocity"]),
    ("swmm_pollutant_lead_csv", "model.out", {"variable": "Lead"}, ["-varLead"]),
    ("swmm_system_csv", "model.out", {"objects": "system"}, ["-system"]),
]
KINDS = [(GOLDEN / case / "input", *rest) for case, *rest in KINDS]

# Real model results, read in place where the shared samples are at hand.
SAMPLES = SOURCE_ROOT.parent / "shared" / "samples"
KINDS += [(SAMPLES / folder, *rest) for folder, *rest in [
    ("wbnm", "BCC_Meta.out", {}, []),
    ("wbnm2017", "DES16_3dur_Meta.out", {}, ["-mw"]),
    ("wbnm2017", "Natural2012_Meta.out", {}, ["-mw"]),
    ("rorb", "Talbingo_with_Blowering_Rainfall.out", {"kind": "rorb", "dt": 15},
     ["-rorb", "-dt15"]),
    ("xp", "mod-49b.int", {}, ["-xp"]),
    ("swmm5", "Example1.out", {"objects": "links"}, ["-links"]),
]]


def total_outputs(folder, input_name, kind, storms):
    """The program's .ts1 of each storm's totals, by its naming of outputs: a
    storm named after the file is the file's one output, an event gets its own."""
    stem, extension = Path(input_name).stem, Path(input_name).suffix
    if storms == [stem]:
        if kind == "wbnm":
            return [folder / f"{stem}_tot.ts1"]
        # One output, named after the file (and the variable, for SWMM 5).
        return list(folder.glob("*.ts1"))
    if kind == "wbnm":
        return [folder / f"{stem}_{s}{'min' if s.isdigit() else ''}_tot.ts1" for s in storms]
    return [folder / f"{stem}_{s}{extension}.ts1" for s in storms]


@pytest.mark.parametrize("folder,input_name,options,switches", KINDS,
                         ids=[f"{k[0].name}/{k[1]}" if k[0].name != "input" else k[0].parent.name
                              for k in KINDS])
def test_every_kind_gives_the_tables_the_program_writes(tmp_path, flowpack_binary, folder,
                                                        input_name, options, switches):
    if not folder.is_dir():
        pytest.skip(f"{folder} is not at hand")
    shutil.copytree(folder, tmp_path, dirs_exist_ok=True)
    status, console = run_program(flowpack_binary, tmp_path, switches, [input_name])
    assert status in (0, 1), console

    options = {k: (str(tmp_path / v) if k == "event_names" else v) for k, v in options.items()}
    frame = flowpack.read(tmp_path / input_name, **options)
    multi = isinstance(frame.index, pd.MultiIndex)
    storms = frame.attrs["storms"]
    outputs = total_outputs(tmp_path, input_name, frame.attrs["kind"], storms)
    for output, storm in zip(outputs, storms):
        # A storm's rows hold the locations of every storm: those it lacks are NaN.
        one = frame.loc[storm].dropna(axis=1, how="all") if multi else frame
        assert_matches_table(one, Table(output))


def test_one_storm_of_a_simulations_file_warns_as_a_plain_conversion_does(tmp_path,
                                                                          flowpack_binary):
    copy_inputs("wbnm2017_plain_warns", tmp_path)
    status, _ = run_program(flowpack_binary, tmp_path, [], ["DES16_2dur_Meta.out"])
    assert status == 1
    with pytest.warns(flowpack.FlowpackWarning, match="holds 6 simulations") as caught:
        frame = flowpack.read(tmp_path / "DES16_2dur_Meta.out", all_storms=False)
    assert caught[0].message.file.endswith("DES16_2dur_Meta.out")
    assert [w.message for w in frame.attrs["warnings"]] == [caught[0].message.message]
    assert_matches_table(frame, Table(tmp_path / "DES16_2dur_Meta_tot.ts1"))


@pytest.mark.parametrize("case,path,options,line,text", [
    ("wbnm_read_error", "Q100_Meta.out", {}, 14, "30.0 0.75 0.38 0.625 5.625 3.472 1.562 6.250"),
    ("read_error_names_file_and_line", "sub/storm.loc", {"kind": "rafts"}, 3,
     "               1.000                 abc               3.000"),
])
def test_a_damaged_file_raises_input_error_naming_file_and_line(case, path, options, line, text):
    damaged = GOLDEN / case / "input" / path
    with pytest.raises(flowpack.InputError) as raised:
        flowpack.read(damaged, **options)
    error = raised.value
    assert isinstance(error, ValueError)
    assert error.file == str(damaged)
    assert error.line == line
    assert error.text.startswith(text)
    assert str(error).startswith(f"Reading input file at line {line} ({damaged}, line {line}: ")
    # The interpreter goes on, and so does the module.
    assert flowpack.read(SOURCE_ROOT / "examples" / "Q100_Meta.out").shape[1] > 0


def test_faults_of_files_and_options():
    with pytest.raises(flowpack.FileError) as raised:
        flowpack.read(SOURCE_ROOT / "no such file_Meta.out", kind="wbnm")
    assert isinstance(raised.value, OSError)
    with pytest.raises(ValueError, match="dt="):
        flowpack.read(SOURCE_ROOT / "examples" / "Q100_Meta.out", kind="rorb")
    with pytest.raises(ValueError, match="kind must be one of"):
        flowpack.read(SOURCE_ROOT / "examples" / "Q100_Meta.out", kind="hec")
    with pytest.raises(ValueError, match="gives no local flows"):
        flowpack.read(GOLDEN / "swmm_nodes_csv" / "input" / "model.out", local=True)
    with pytest.raises(flowpack.FileError, match="No file matches"):
        flowpack.peaks(str(SOURCE_ROOT / "examples" / "nothing*.out"))
    with pytest.raises(ValueError, match="threads must be"):
        flowpack.read(SOURCE_ROOT / "examples" / "Q100_Meta.out", threads=-1)


def test_a_large_file_parsed_on_threads_reads_what_one_thread_reads(tmp_path):
    # 24 blocks of 5000 steps: past the size a file is parsed in parts from.
    lines = ["#####START_STORM_BLOCK", " 1", "#####START_STORM#1", "  100 year ARI   120 Mins",
             "#####END_STORM#1", "#####START_RESULTS_STORM_1"]
    for b in range(24):
        lines += [f"#####START_HYDROGRAPHS_B{b}", " Time Rain"]
        lines += ["%9.1f    1.00    0.50 %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f     0.000"
                  % (j, b + j / 5000, b, b / 2, b / 3, b, b + j / 7000) for j in range(5000)]
        lines.append(f"#####END_HYDROGRAPHS_B{b}")
    path = tmp_path / "large_Meta.out"
    path.write_text("\n".join(lines) + "\n")
    one = flowpack.read(path, threads=1)
    pd.testing.assert_frame_equal(one, flowpack.read(path, threads=3))
    pd.testing.assert_frame_equal(one, flowpack.read(path))
    assert one.shape == (5000, 24)


def test_four_threads_read_what_one_reads_alone():
    files = [
        (SOURCE_ROOT / "examples" / "Q100_Meta.out", {}),
        (GOLDEN / "rorb_blocks_ts1" / "input" / "Q100_1h.out", {"kind": "rorb", "dt": 5}),
        (GOLDEN / "swmm_nodes_csv" / "input" / "model.out", {}),
        (GOLDEN / "wbnm2017_mw_simulations" / "input" / "DES16_2dur_Meta.out", {}),
    ]
    alone = [flowpack.read(path, **options) for path, options in files]
    together = [[] for _ in files]
    start = threading.Barrier(len(files))

    def read_many(k):
        start.wait()
        for _ in range(20):
            together[k].append(flowpack.read(files[k][0], **files[k][1]))

    threads = [threading.Thread(target=read_many, args=(k,)) for k in range(len(files))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for k, frames in enumerate(together):
        assert len(frames) == 20
        for frame in frames:
            pd.testing.assert_frame_equal(frame, alone[k])


def test_results_give_each_series_as_an_array_of_its_own():
    results = flowpack.read_results(SOURCE_ROOT / "examples" / "Q100_Meta.out")
    frame = flowpack.read(SOURCE_ROOT / "examples" / "Q100_Meta.out")
    storm = results.storms[0]
    assert results.kind == "wbnm" and len(results.storms) == 1
    assert [s.location for s in storm.series] == list(frame.columns)
    for series in storm.series:
        np.testing.assert_array_equal(series.values, frame[series.location].to_numpy())
        assert series.values.dtype == np.float32 and series.local_values is not None
    np.testing.assert_array_equal(storm.times, frame.index.to_numpy())
    assert {location for location, _ in storm.peaks} == set(frame.columns)


def test_datetime_index_where_the_file_states_real_dates():
    # The URBS rows' own dates, the first one minute 0.
    urbs = flowpack.read(GOLDEN / "urbs_date_month_end" / "input" / "jan2001.q", "urbs",
                         dates=True, index="datetime")
    assert isinstance(urbs.index, pd.DatetimeIndex)
    assert urbs.index.name == "Time"
    minutes = flowpack.read(GOLDEN / "urbs_date_month_end" / "input" / "jan2001.q", "urbs",
                            dates=True)
    assert list(urbs.index) == [pd.Timestamp("2001-01-31 23:00") + pd.Timedelta(minutes=m)
                                for m in minutes.index]
    np.testing.assert_array_equal(urbs.to_numpy(), minutes.to_numpy())

    # Files without real dates, and an index that is neither, name the fault.
    for path, options in [(SOURCE_ROOT / "examples" / "Q100_Meta.out", {}),
                          (GOLDEN / "urbs_wrapped_rows" / "input" / "design.q",
                           {"kind": "urbs"})]:
        with pytest.raises(ValueError, match=f"{path.name} states no real dates"):
            flowpack.read(path, index="datetime", **options)
    with pytest.raises(ValueError, match="index must be"):
        flowpack.read(SOURCE_ROOT / "examples" / "Q100_Meta.out", index="hours")


def test_swmm5_dates_are_those_of_the_models_own_report():
    out = SAMPLES / "swmm5" / "simple.out"
    if not out.exists():
        pytest.skip(f"{out} is not at hand")
    frame = flowpack.read(out, index="datetime")
    # simple.rpt: "Starting Date ... 01/01/2000 00:00:00", "Report Time Step
    # ... 00:05:00", "Ending Date ... 01/02/2000 00:00:00": the periods are
    # the report steps after the start, up to the end.
    assert frame.index[0] == pd.Timestamp("2000-01-01 00:05")
    assert frame.index[-1] == pd.Timestamp("2000-01-02 00:00")
    assert (frame.index[1:] - frame.index[:-1] == pd.Timedelta(minutes=5)).all()
    # Node Inflow Summary: J3's maximum total inflow, 0.101 CMS at 0 13:00.
    assert frame["J3"].idxmax() == pd.Timestamp("2000-01-01 13:00")
    assert round(float(frame["J3"].max()), 3) == 0.101
