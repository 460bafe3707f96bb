# Types of the compiled part of flowpack; the documented functions are those
# of the package itself (flowpack.read, flowpack.peaks, ...).
import enum
from typing import Any

__version__: str

class FileKind(enum.Enum):
    detect: int
    wbnm: int
    rafts: int
    rorb: int
    urbs: int
    kolva: int
    rows: int
    xp: int
    swmm: int

class SwmmObjectKind(enum.Enum):
    nodes: int
    links: int
    subcatchments: int
    system: int

class Statistic(enum.Enum):
    median: int
    upper_median: int
    mean: int

class StudyCheckKind(enum.Enum):
    no_duration: int
    two_durations: int
    source_left_out: int
    uneven_ensemble: int
    pattern_twice: int
    missing_peaks: int
    single_storms: int
    duration_edge: int
    falling_figure: int
    no_aep: int

def _set_error_classes(input_error: type, limit_error: type, file_error: type) -> None: ...
# read_*: the file, kind, units, warnings and storms, with "time_zeros": per
# storm the (year, month, day, hour, minute, second) its minute 0 stands
# for, or None where the file states no real dates.
def read_frame(path: str, kind: FileKind, rorb_step_minutes: float, urbs_dates: bool,
               objects: SwmmObjectKind, variable: str, all_storms: bool, event_names_file: str,
               threads: int, local: bool) -> dict[str, Any]: ...
def read_series(path: str, kind: FileKind, rorb_step_minutes: float, urbs_dates: bool,
                objects: SwmmObjectKind, variable: str, all_storms: bool,
                event_names_file: str, threads: int) -> dict[str, Any]: ...
def read_peaks(path: str, kind: FileKind, rorb_step_minutes: float, urbs_dates: bool,
               objects: SwmmObjectKind, variable: str, all_storms: bool,
               event_names_file: str, threads: int) -> dict[str, Any]: ...
# The peaks in long form, the groups' tables and the study table as columns,
# and the checks as (kind, message, group) tuples.
def critical_durations(storms: list[tuple[str, str, list[tuple[str, float]], str]],
                       minutes_by_default: bool, statistic: Statistic) -> dict[str, Any]: ...
def detect_kind(path: str) -> str: ...
