"""Python benchmark: flowpack.read against the plain-pandas way an engineer
writes it, on the bench's WBNM, RORB and SWMM 5 files.

    python_bench.py DATA_FOLDER            every case, each in a process of its own
    python_bench.py --case NAME FILE       one case in this process (what the
                                           runs above start), printing its figures

Each case runs in a fresh interpreter so that its peak resident memory
(ru_maxrss) is its own; the growth is that peak less the resident memory once
numpy, pandas and flowpack are imported. Times are the best of three runs.
"""

from __future__ import annotations

import io
import json
import os
import resource
import subprocess
import sys
import time


def resident_mb() -> float:
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") / 2**20


def peak_mb() -> float:
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


# ---- The plain-pandas ways ---------------------------------------------------


def pandas_wbnm(path):
    """Hydrograph blocks split in Python, each block's rows through
    pandas.read_csv; the total flow (Qout_OS) of every block in one frame."""
    import pandas as pd

    columns = {}
    name = None
    block: list[str] = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#####START_HYDROGRAPHS_"):
                name = line[len("#####START_HYDROGRAPHS_"):].strip()
                block = []
            elif line.startswith("#####END_HYDROGRAPHS_"):
                table = pd.read_csv(io.StringIO("".join(block)), sep=r"\s+")
                columns[name] = table.set_index("Time")["Qout_OS"]
                name = None
            elif name is not None:
                block.append(line)
    return pd.DataFrame(columns)


def pandas_rorb(path):
    """Column blocks found by their "Inc Time" heading, each through
    pandas.read_csv; every hydrograph in one frame indexed by time."""
    import pandas as pd

    frames = []
    block: list[str] = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("    Inc    Time"):
                if block:
                    frames.append(pd.read_csv(io.StringIO("".join(block)), sep=r"\s+"))
                block = [line]
            elif block:
                if line.strip():
                    block.append(line)
                else:
                    frames.append(pd.read_csv(io.StringIO("".join(block)), sep=r"\s+"))
                    block = []
    if block:
        frames.append(pd.read_csv(io.StringIO("".join(block)), sep=r"\s+"))
    frames = [frame.drop(columns="Inc").set_index("Time") for frame in frames]
    return pd.concat(frames, axis=1)


def pandas_swmm(path):
    """The closing record and the variable counts read with numpy, then
    every period's record through numpy.fromfile and a strided view of the
    nodes' total inflow."""
    import numpy as np
    import pandas as pd

    size = os.path.getsize(path)
    with open(path, "rb") as f:
        head = np.fromfile(f, dtype=np.int32, count=7)
        f.seek(size - 24)
        names_at, properties_at, results_at, periods, _error, _magic = np.fromfile(
            f, dtype=np.int32, count=6)
        subcatchments, nodes, links = (int(v) for v in head[3:6])
        # Node IDs, after the subcatchments'.
        f.seek(names_at)
        ids = []
        for k in range(subcatchments + nodes):
            length = int(np.fromfile(f, dtype=np.int32, count=1)[0])
            text = f.read(length).decode("latin-1")
            if k >= subcatchments:
                ids.append(text)
        # Past the properties to the variable lists.
        f.seek(properties_at)
        for objects in (subcatchments, nodes, links):
            count = int(np.fromfile(f, dtype=np.int32, count=1)[0])
            f.seek(4 * count + 4 * count * objects, 1)
        counts = []
        for _ in range(4):
            count = int(np.fromfile(f, dtype=np.int32, count=1)[0])
            f.seek(4 * count, 1)
            counts.append(count)
        start_day = float(np.fromfile(f, dtype=np.float64, count=1)[0])
        step = int(np.fromfile(f, dtype=np.int32, count=1)[0])
    per_period = 2 + subcatchments * counts[0] + nodes * counts[1] + links * counts[2] + counts[3]
    values = np.fromfile(path, dtype=np.float32, offset=results_at, count=periods * per_period)
    values = values.reshape(periods, per_period)
    first_node = 2 + subcatchments * counts[0]
    inflow = values[:, first_node:first_node + nodes * counts[1]].reshape(
        periods, nodes, counts[1])[:, :, 4]
    days = values[:, :2].copy().view(np.float64).ravel()
    minutes = np.round((days - np.floor(start_day)) * 1440.0, 3)
    del step
    return pd.DataFrame(inflow, index=pd.Index(minutes, name="Time (min)"), columns=ids)


# ---- flowpack ----------------------------------------------------------------

FLOWPACK_OPTIONS = {"wbnm": {}, "rorb": {"kind": "rorb", "dt": 15}, "swmm": {}}
PANDAS = {"wbnm": pandas_wbnm, "rorb": pandas_rorb, "swmm": pandas_swmm}
FILES = {"wbnm": "big_Meta.out", "rorb": "big_rorb.out", "swmm": "big_swmm.out"}


def run_case(name: str, path: str) -> dict:
    import numpy as np  # noqa: F401  (imported before the baseline is taken)
    import pandas as pd  # noqa: F401

    import flowpack

    kind, way = name.split("-")
    if way == "flowpack":
        def work():
            return flowpack.read(path, **FLOWPACK_OPTIONS[kind])
    else:
        def work():
            return PANDAS[kind](path)
    baseline = resident_mb()
    best = float("inf")
    for _ in range(3):
        start = time.perf_counter()
        frame = work()
        best = min(best, time.perf_counter() - start)
        shape = frame.shape
        frame_mb = frame.memory_usage(deep=False).sum() / 2**20
        del frame
    return {"seconds": best, "baseline_mb": baseline, "peak_mb": peak_mb(),
            "frame_mb": frame_mb, "shape": list(shape)}


def main(argv: list[str]) -> int:
    if len(argv) == 4 and argv[1] == "--case":
        print(json.dumps(run_case(argv[2], argv[3])))
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    data = argv[1]
    print(f"{'case':<16} {'file MB':>8} {'seconds':>8} {'frame':>12} {'frame MB':>9} "
          f"{'growth MB':>10} {'peak MB':>8}")
    for kind in ("wbnm", "rorb", "swmm"):
        path = os.path.join(data, FILES[kind])
        times = {}
        for way in ("flowpack", "pandas"):
            name = f"{kind}-{way}"
            done = subprocess.run([sys.executable, __file__, "--case", name, path],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                print(f"{name}: failed\n{done.stderr}", file=sys.stderr)
                return 1
            r = json.loads(done.stdout.splitlines()[-1])
            times[way] = r["seconds"]
            shape = f"{r['shape'][0]}x{r['shape'][1]}"
            print(f"{name:<16} {os.path.getsize(path) / 1e6:8.1f} {r['seconds']:8.2f} "
                  f"{shape:>12} {r['frame_mb']:9.1f} {r['peak_mb'] - r['baseline_mb']:10.1f} "
                  f"{r['peak_mb']:8.1f}")
        print(f"{kind:<16} flowpack {times['pandas'] / times['flowpack']:.1f}x faster")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
