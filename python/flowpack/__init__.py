"""flowpack: flood-model result files as pandas DataFrames.

Every input kind flowpack converts (WBNM, XP-RAFTS, RORB, URBS, KOLVA, row
blocks, XP-SWMM and SWMM 5 results) read by flowpack's own readers, with
faults raised as :class:`InputError` and the readers' warnings given through
Python's :mod:`warnings` module as :class:`FlowpackWarning`.

- :func:`read` reads one file into a DataFrame.
- :func:`read_results` gives a file's storms and series as numpy arrays.
- :func:`peaks` gives the peaks of a set of storms in long form.
- :func:`critical` gives the critical storm duration of every group and
  location, and the study table.
"""

from __future__ import annotations

import glob as _glob
import os as _os
import warnings as _warnings
from concurrent.futures import ThreadPoolExecutor as _ThreadPoolExecutor
from typing import Iterable, NamedTuple, Optional, Union

import numpy as _np
import pandas as _pd

from . import _flowpack

#: The program's version.
__version__: str = _flowpack.__version__


def __dir__() -> list[str]:
    """The interface alone, as :data:`__all__` names it."""
    return sorted([*__all__, "__version__"])

__all__ = [
    "KINDS",
    "STATISTICS",
    "SWMM_OBJECTS",
    "Critical",
    "Error",
    "FileError",
    "FlowpackWarning",
    "InputError",
    "LimitError",
    "ReadWarning",
    "Results",
    "Series",
    "Storm",
    "critical",
    "detect_kind",
    "peaks",
    "read",
    "read_results",
]

#: The input kinds, as flowpack's switches name them.
KINDS = tuple(name for name in _flowpack.FileKind.__members__ if name != "detect")

#: What ``objects=`` takes for SWMM 5 results.
SWMM_OBJECTS = tuple(_flowpack.SwmmObjectKind.__members__)

#: The figures a duration's ensemble may be taken by (``statistic=``).
STATISTICS = tuple(_flowpack.Statistic.__members__)

PathLike = Union[str, "_os.PathLike[str]"]


# ---- Faults and warnings ----------------------------------------------------


class Error(Exception):
    """Every fault flowpack reports.

    ``message`` is the message flowpack prints for it (without
    ``ERROR -``); ``console_text`` is the whole text the program prints.
    """

    def __init__(self, message: str, console_text: str = "") -> None:
        super().__init__(message)
        self.message = message
        self.console_text = console_text


class InputError(Error, ValueError):
    """A file whose content cannot be read as its kind.

    ``str(error)`` is the message with the file, line and text after it.

    ``file`` is the file, ``line`` the line number (0 for the file as a
    whole, or a binary file) and ``text`` the line's text where the fault is
    on the line read last (empty otherwise).
    """

    def __init__(self, message: str, file: str = "", line: int = 0, text: str = "",
                 console_text: str = "") -> None:
        super().__init__(message, console_text)
        self.file = file
        self.line = line
        self.text = text

    def __str__(self) -> str:
        # The program's message pads the line number to a field; here it
        # reads as a sentence, followed by the place.
        said = " ".join(self.message.split())
        if self.line:
            text = f': "{self.text}"' if self.text else ""
            return f"{said} ({self.file}, line {self.line}{text})"
        return f"{said} ({self.file})" if self.file and self.file not in said else said


class LimitError(Error, ValueError):
    """A file holding more than a table of its kind may (10000 series or
    values of the older fixed-table formats, say)."""


class FileError(Error, OSError):
    """A file that could not be opened or read (an :class:`OSError`): the
    system's reason is in the message; ``file`` (and ``filename``) name it."""

    def __init__(self, message: str, file: str = "", console_text: str = "") -> None:
        super().__init__(message, console_text)
        self.file = file
        self.filename = file

    def __str__(self) -> str:
        # OSError's own text would be built from an errno this has not.
        return self.message


_flowpack._set_error_classes(InputError, LimitError, FileError)


class FlowpackWarning(UserWarning):
    """A WARNING a reader or the critical-duration analysis raised.

    ``message`` is flowpack's text, ``file`` and ``line`` where it arose
    (``line`` 0 where not known). Turn warnings into errors with
    ``warnings.simplefilter("error", flowpack.FlowpackWarning)``.
    """

    def __init__(self, message: str, file: str = "", line: int = 0) -> None:
        if line:
            place = f" ({file}, line {line})"
        else:
            place = f" ({file})" if file and file not in message else ""
        super().__init__(message + place)
        self.message = message
        self.file = file
        self.line = line


class ReadWarning(NamedTuple):
    """A warning as kept with the results: message, file and line (0 where
    not known)."""

    message: str
    file: str
    line: int


def _warn(raw_warnings: Iterable[tuple], stacklevel: int) -> list[ReadWarning]:
    """Gives each (message, file, line) as a FlowpackWarning at the caller's
    line and returns them as records."""
    kept = [ReadWarning(*w) for w in raw_warnings]
    for w in kept:
        # stacklevel counts from here: 1 is this function, 2 the flowpack
        # function that called it, 3 the caller's own line.
        _warnings.warn(FlowpackWarning(w.message, w.file, w.line), stacklevel=stacklevel)
    return kept


# ---- Options ----------------------------------------------------------------


def _read_arguments(kind: Optional[str], dt: Optional[float], rorb_step_minutes: Optional[float],
                    dates: bool, objects: str, variable: Optional[str], all_storms: bool,
                    event_names: Optional[PathLike], threads: Optional[int] = None) -> tuple:
    """The options checked, as the compiled readers take them."""
    if threads is not None and (isinstance(threads, bool) or not isinstance(threads, int)
                                or threads < 0):
        raise ValueError(f"threads must be a whole number, 0 or more, not {threads!r}")
    if kind is not None:
        kind = kind.lower()
        if kind not in KINDS:
            raise ValueError(f"kind must be one of {', '.join(KINDS)}, not {kind!r}")
    if dt is not None and rorb_step_minutes is not None and dt != rorb_step_minutes:
        raise ValueError("dt and rorb_step_minutes are the same option: give one")
    step = dt if dt is not None else rorb_step_minutes
    if kind == "rorb" and not step:
        raise ValueError("RORB files need dt=, the minutes between values (the program's -dt)")
    if objects not in SWMM_OBJECTS:
        raise ValueError(f"objects must be one of {', '.join(SWMM_OBJECTS)}, not {objects!r}")
    if event_names is not None and kind not in (None, "rafts"):
        raise ValueError("event_names is for XP-RAFTS files (kind=\"rafts\")")
    if variable is not None and kind not in (None, "swmm"):
        raise ValueError("variable is for SWMM 5 results (kind=\"swmm\")")
    return (_flowpack.FileKind.__members__[kind or "detect"], float(step or 0.0), bool(dates),
            _flowpack.SwmmObjectKind.__members__[objects], variable or "", bool(all_storms),
            _os.fspath(event_names) if event_names is not None else "", int(threads or 0))


# ---- Reading one file -------------------------------------------------------


def read(path: PathLike, kind: Optional[str] = None, *, local: bool = False,
         dt: Optional[float] = None, rorb_step_minutes: Optional[float] = None,
         dates: bool = False, objects: str = "nodes", variable: Optional[str] = None,
         all_storms: bool = True, event_names: Optional[PathLike] = None,
         storm_level: Optional[bool] = None, index: str = "minutes",
         threads: Optional[int] = None) -> _pd.DataFrame:
    """Reads a model result file into a DataFrame.

    Rows are the time steps, indexed by time in minutes (``"Time (min)"``,
    as the program writes them), or with ``index="datetime"`` by date and
    time (``"Time"``, a DatetimeIndex) where the file states real dates;
    columns are the locations (hydrographs, nodes, links, ...) in the file's
    order, named without leading or trailing blanks. Values are
    single-precision floats as flowpack holds them, NaN where a series does
    not cover a step.

    A file of several storms (WBNM storms or simulations, XP-RAFTS storms
    with ``event_names``) gets a storm level: a MultiIndex ``("Storm",
    "Time (min)")``, so ``frame.loc["1pcAEP_60min_TP01"]`` is one storm. ``storm_level``
    forces that level on (``True``) or off (``False``, for a file of one
    storm); by default it is there when the file gives more than one storm
    or ``event_names`` is given.

    ``frame.attrs`` holds ``"file"``, ``"kind"`` (the kind read),
    ``"units"`` (the flow units where the file states them, else None),
    ``"values"`` (what the values are where they are not flows, such as
    ``"node depth (m)"``, else None),
    ``"storms"`` (the storm names), ``"local"`` and ``"warnings"`` (a list
    of :class:`ReadWarning`; each was also given as a
    :class:`FlowpackWarning`).

    Args:
        path: the file.
        kind: one of :data:`KINDS`; None detects WBNM by its markers and
            XP-SWMM and SWMM 5 files by their binary headers (the others
            must be given).
        local: the local (sub-area) flows instead of the totals, for the
            locations that have them (WBNM); a file without any raises
            ValueError.
        dt, rorb_step_minutes: RORB: the minutes between values (required).
        dates: URBS: the rows carry dates (the program's ``-date``).
        objects: SWMM 5: ``"nodes"`` (total inflow), ``"links"`` (flow),
            ``"subcatchments"`` (runoff) or ``"system"`` (every system
            variable, a column each, named with its unit).
        variable: SWMM 5: another variable of those objects, by the name
            the program's ``-var`` takes (``"depth"``, ``"velocity"``, a
            pollutant's name such as ``"TSS"``), in any letter case; a name
            the file does not hold is an InputError listing those it does.
        all_storms: WBNM files of several storms: every storm (default) or
            the first alone, as a plain conversion takes it.
        event_names: XP-RAFTS: a text file of event names, one per storm;
            every storm of the file is read (the program's ``-mr``).
        storm_level: see above.
        index: ``"minutes"`` (default) or ``"datetime"``: the steps' dates
            and times, for the files that state real dates: SWMM 5 results,
            URBS results read with ``dates=True`` and XP-SWMM interface
            files whose steps are dated with a four-digit year. Any other
            file raises ValueError.
        threads: the threads a large file is parsed on where its layout
            lets it be cut into parts (WBNM hydrograph blocks): None or 0
            for every hardware thread, 1 for the calling thread alone (what
            a caller reading files in its own pool wants). The result is the
            same whatever the number.

    Raises:
        InputError: the file cannot be read as its kind (``.file``,
            ``.line``, ``.text`` say where).
        LimitError: the file holds more than a table of its kind may.
        FileError: the file cannot be opened or read (an OSError).
        ValueError: an option that cannot be used, or ``index="datetime"``
            for a file that states no real dates.
    """
    if index not in ("minutes", "datetime"):
        raise ValueError(f"index must be \"minutes\" or \"datetime\", not {index!r}")
    arguments = _read_arguments(kind, dt, rorb_step_minutes, dates, objects, variable,
                                all_storms, event_names, threads)
    raw = _flowpack.read_frame(_os.fspath(path), *arguments, local)
    kept = _warn(raw["warnings"], stacklevel=3)
    if not raw["local_found"]:
        raise ValueError(f"{_os.fspath(path)} gives no local flows")
    names = raw["storms"]
    if storm_level is None:
        storm_level = len(names) > 1 or event_names is not None
    if not storm_level and len(names) > 1:
        raise ValueError(f"{_os.fspath(path)} holds {len(names)} storms: storm_level=False "
                         "needs a single storm (all_storms=False)")
    if index == "datetime":
        times, time_name = _date_times(raw, _os.fspath(path)), "Time"
    else:
        times, time_name = raw["times"], "Time (min)"
    if storm_level:
        storms = _np.repeat(_np.array(names, dtype=object), raw["storm_steps"])
        rows = _pd.MultiIndex.from_arrays([storms, times], names=["Storm", time_name])
    else:
        rows = _pd.Index(times, name=time_name)
    # The values arrive as one block, a row per location: its transpose is
    # the frame's own block, taken without a copy.
    frame = _pd.DataFrame(raw["values"].T, index=rows,
                         columns=_pd.Index(raw["columns"], name="Location"), copy=False)
    frame.attrs.update({
        "file": raw["file"],
        "kind": raw["kind"],
        "units": raw["flow_units"] or None,
        "values": raw["values_label"] or None,
        "storms": list(names),
        "local": bool(local),
        "warnings": kept,
    })
    return frame


def _date_times(raw: dict, path: str) -> _pd.DatetimeIndex:
    """The steps' dates and times: each storm's minute 0 (the moment the
    file's dates give it) plus its times, to the millisecond."""
    if any(zero is None for zero in raw["time_zeros"]):
        raise ValueError(
            f"{path} states no real dates ({raw['kind']} results): index=\"datetime\" needs "
            "SWMM 5 results, URBS results read with dates=True or XP-SWMM interface files "
            "dated with a four-digit year")
    zeros = _np.array([_np.datetime64(_pd.Timestamp(*zero), "ms") for zero in raw["time_zeros"]])
    # Times are single-precision minutes as the program writes them; rounded
    # to whole milliseconds they give the steps' own moments, not float noise.
    offsets = _np.round(raw["times"] * 60000.0).astype(_np.int64).astype("timedelta64[ms]")
    return _pd.DatetimeIndex(_np.repeat(zeros, raw["storm_steps"]) + offsets)


class Series(NamedTuple):
    """One location's series: values (float32, NaN at steps not covered) and
    local values on the same steps, or None where the model gives none."""

    location: str
    values: _np.ndarray
    local_values: Optional[_np.ndarray]


class Storm(NamedTuple):
    """One storm: its name (the event name, or the file's name without
    folder and extension), times in minutes, series, and its peaks as
    (location, peak) pairs: the model's own peak table where the file has
    one, otherwise each series' largest value."""

    name: str
    times: _np.ndarray
    series: list[Series]
    peaks: list[tuple[str, float]]


class Results(NamedTuple):
    """Everything a file holds, as :func:`read_results` gives it."""

    file: str
    kind: str
    units: Optional[str]
    storms: list[Storm]
    warnings: list[ReadWarning]


def read_results(path: PathLike, kind: Optional[str] = None, *, dt: Optional[float] = None,
                 rorb_step_minutes: Optional[float] = None, dates: bool = False,
                 objects: str = "nodes", variable: Optional[str] = None,
                 all_storms: bool = True,
                 event_names: Optional[PathLike] = None,
                 threads: Optional[int] = None) -> Results:
    """Reads a file into plain objects: a :class:`Results` with its
    :class:`Storm` list, each with its times and :class:`Series`, every
    series' values a numpy array of the reader's own buffer (no copy).

    Options, faults and warnings as for :func:`read`.
    """
    arguments = _read_arguments(kind, dt, rorb_step_minutes, dates, objects, variable,
                                all_storms, event_names, threads)
    raw = _flowpack.read_series(_os.fspath(path), *arguments)
    kept = _warn(raw["warnings"], stacklevel=3)
    storms = [Storm(name, times, [Series(*s) for s in series], list(storm_peaks))
              for name, times, series, storm_peaks in raw["storms"]]
    return Results(raw["file"], raw["kind"], raw["flow_units"] or None, storms, kept)


def detect_kind(path: PathLike) -> Optional[str]:
    """The kind the file's own markers or header say (``"wbnm"``,
    ``"xp"``, ``"swmm"``), or None when they say none."""
    return _flowpack.detect_kind(_os.fspath(path)) or None


# ---- Studies: peaks and critical durations ----------------------------------


def _expand(paths: Union[PathLike, Iterable[PathLike]]) -> list[str]:
    """The files of a path, pattern or list of them; a pattern matching
    nothing is a FileError."""
    if isinstance(paths, (str, _os.PathLike)):
        paths = [paths]
    files: list[str] = []
    for item in paths:
        name = _os.fspath(item)
        if _glob.has_magic(name):
            matched = sorted(_glob.glob(name))
            if not matched:
                raise FileError(f"No file matches {name}", name)
            files.extend(matched)
        else:
            files.append(name)
    return files


def _study_storms(paths, kind, options) -> tuple[list[tuple], bool]:
    """Every storm of the files (name, file, peaks, origin), read on as many
    threads as the machine has, and whether bare numbers in names are
    minutes."""
    files = _expand(paths)
    # The files already share the cores: each is parsed on its own thread.
    arguments = _read_arguments(kind, *options, threads=1)
    workers = max(1, min(len(files), _os.cpu_count() or 1))
    with _ThreadPoolExecutor(max_workers=workers) as pool:
        read_files = list(pool.map(lambda f: _flowpack.read_peaks(f, *arguments), files))
    storms = []
    kinds = set()
    for raw in read_files:
        _warn(raw["warnings"], stacklevel=4)
        kinds.add(raw["kind"])
        storms.extend(raw["study_storms"])
    # WBNM storm lines name a storm by its minutes alone ("60").
    return storms, kinds == {"wbnm"}


_PEAK_COLUMNS = {
    "storm": "storm",
    "group": "group",
    "aep": "AEP (%)",
    "duration": "duration (min)",
    "pattern": "pattern",
    "location": "location",
    "peak": "peak",
    "file": "file",
}


def _peaks_frame(columns: dict) -> _pd.DataFrame:
    """The long form of peaks from the analysis' columns."""
    frame = _pd.DataFrame({title: columns[key] for key, title in _PEAK_COLUMNS.items()})
    frame["peak"] = frame["peak"].astype(_np.float32)
    return frame


# Checks of the storms' names: peaks() gives these, critical() every check.
_NAME_CHECKS = ("no_duration", "two_durations", "source_left_out")


def _analyse(storms: list[tuple], minutes_by_default: bool, statistic: str = "median", *,
             checks: Iterable[str] = _NAME_CHECKS) -> dict:
    """The critical-duration analysis of the storms, its checks of the kinds
    `checks` names given as FlowpackWarnings with the program's words."""
    if statistic not in STATISTICS:
        raise ValueError(f"statistic must be one of {', '.join(STATISTICS)}, not {statistic!r}")
    result = _flowpack.critical_durations(storms, minutes_by_default,
                                          _flowpack.Statistic.__members__[statistic])
    wanted = set(checks)
    # Called by peaks() or critical(): the caller's line is three up.
    _warn([(message, "", 0) for kind, message, _ in result["checks"] if kind.name in wanted],
          stacklevel=4)
    return result


def peaks(paths: Union[PathLike, Iterable[PathLike]], kind: Optional[str] = None, *,
          dt: Optional[float] = None, rorb_step_minutes: Optional[float] = None,
          dates: bool = False, objects: str = "nodes", variable: Optional[str] = None,
          all_storms: bool = True, event_names: Optional[PathLike] = None) -> _pd.DataFrame:
    """The peaks of a set of storms in long form, a row per storm and
    location.

    ``paths`` is a file, a pattern (``"results/Q*_Meta.out"``, expanded with
    :mod:`glob`, sorted) or a list of them. Every storm of every file counts:
    a single-storm file is a storm named after the file (without folder and
    extension), a multi-storm file gives each of its storms by its event
    name. Columns: ``storm``, ``group`` (the storm's name without its
    duration and pattern), ``AEP (%)`` (NaN where the name gives none),
    ``duration (min)``, ``pattern``, ``location``, ``peak`` (the model's
    peak table where it has one, otherwise the series' largest value) and
    ``file``; rows as the program's ``flowpack_peaks.csv``: groups in the
    study's order (by AEP from frequent to rare), then duration, pattern
    and location.

    Options, faults and warnings as for :func:`read`; files are read on as
    many threads as the machine has. A storm whose name gives no duration
    (or two) is left out with a :class:`FlowpackWarning`.
    """
    storms, minutes = _study_storms(paths, kind, (dt, rorb_step_minutes, dates, objects,
                                                  variable, all_storms, event_names))
    result = _analyse(storms, minutes)
    frame = _peaks_frame(result["peaks"])
    # critical() on this frame reads bare numbers in names as these did, and
    # keeps the storms of a multi-storm file grouped within their file.
    frame.attrs["minutes_by_default"] = minutes
    frame.attrs["origins"] = {(storm[1], storm[0]): storm[3] for storm in storms if storm[3]}
    return frame


class Critical(NamedTuple):
    """What :func:`critical` gives: ``table``, a row per group and
    location, and ``study``, the same answers in the study's order."""

    table: _pd.DataFrame
    study: _pd.DataFrame


def _storms_of_peaks(frame: _pd.DataFrame) -> tuple[list[tuple], bool]:
    """The storms of a peaks frame, in its row order, as the analysis takes them."""
    needed = {"storm", "location", "peak", "file"}
    if not needed <= set(frame.columns):
        raise ValueError("a peaks frame needs the columns storm, location, peak and file "
                         "(as flowpack.peaks gives them)")
    storms: dict[tuple[str, str], list] = {}
    for storm, file, location, peak in zip(frame["storm"], frame["file"], frame["location"],
                                           frame["peak"]):
        storms.setdefault((file, storm), []).append((location, float(peak)))
    minutes = bool(frame.attrs.get("minutes_by_default", False))
    origins = frame.attrs.get("origins", {})
    return [(storm, file, pairs, origins.get((file, storm), ""))
            for (file, storm), pairs in storms.items()], minutes


def critical(paths_or_peaks: Union[PathLike, Iterable[PathLike], _pd.DataFrame],
             kind: Optional[str] = None, *, dt: Optional[float] = None,
             rorb_step_minutes: Optional[float] = None, dates: bool = False,
             objects: str = "nodes", variable: Optional[str] = None,
             all_storms: bool = True, event_names: Optional[PathLike] = None,
             statistic: str = "median") -> Critical:
    """The critical storm duration of every group of storms at every
    location, by the program's ``-crit`` rule.

    ``paths_or_peaks`` is what :func:`peaks` takes (files or patterns, read
    with ``kind`` and the options as there), or a peaks frame as it returns,
    perhaps filtered (its storms are taken in the frame's row order, which
    settles a tie between equal peaks).

    Returns a :class:`Critical` named tuple ``(table, study)``:

    ``statistic`` is the figure each duration's ensemble is taken by:
    ``"median"`` (of an even count the mean of the two middle peaks, the
    default), ``"upper_median"`` (the upper of the two: a storm that really
    ran; the program's ``-upper``) or ``"mean"`` (``-mean``).

    - ``table``: every group's own table (the program's
      ``<group>_critical....csv``), one after another in the order of the
      groups' first storms: ``group``, ``AEP (%)``, ``location``,
      ``critical duration (min)``, ``median peak`` (the critical duration's
      figure; ``upper median peak`` or ``mean peak`` by the statistic),
      ``representative storm`` and ``representative peak`` (the member whose
      peak is the smallest at or above the figure), ``storms`` (the group's
      storms with a peak there), ``median <d> min`` for every duration of
      the study, ``critical at edge`` (``"shortest"``, ``"longest"`` or
      ``"only"`` where the critical duration is at the edge of the durations
      run), ``min <d> min``, ``max <d> min`` and ``storms <d> min`` for every
      duration, and ``note`` (where the figure falls below that of the next
      more frequent AEP of the same series). A location of the group's table
      without a peak, or a duration the group did not run, is NaN (or
      ``""``, or ``<NA>``) where the program's cell is blank.
    - ``study``: the study table, as ``flowpack_study.csv``: ``location``,
      ``group``, ``AEP (%)``, the result as above, ``critical at edge`` and
      ``note``; a row per location and group with a peak there, locations in
      the order met, within each the groups by AEP from frequent to rare.

    Figures and peaks are the numbers the program's tables print (three
    decimals). Nothing is worked out here: both frames are the analysis the
    program's ``-crit`` makes, which takes the files as one argument (a
    multi-storm file's storms are grouped within the file).

    Every check the program warns of is given as a :class:`FlowpackWarning`
    in the program's words: a storm whose name gives no duration (or two;
    the storms read with it are left out, as the program leaves out the
    table), an uneven ensemble, a duration and pattern run twice, missing
    peaks, one storm per duration among ensembles, a critical duration at
    the edge of those run, a figure that falls as the AEP gets rarer and a
    group without an AEP.
    """
    if isinstance(paths_or_peaks, _pd.DataFrame):
        storms, minutes = _storms_of_peaks(paths_or_peaks)
    else:
        storms, minutes = _study_storms(paths_or_peaks, kind, (
            dt, rorb_step_minutes, dates, objects, variable, all_storms, event_names))
    result = _analyse(storms, minutes, statistic,
                      checks=_flowpack.StudyCheckKind.__members__)
    table = _pd.DataFrame(result["table"])
    study = _pd.DataFrame(result["study"])
    # Counts as integers; a duration the group did not run has none.
    for frame in (table, study):
        frame["storms"] = frame["storms"].astype(_np.int64)
    for column in table.columns:
        if column.startswith("storms "):
            table[column] = table[column].astype("Int64")
    return Critical(table, study)
