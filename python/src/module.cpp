// The compiled half of the Python module: flowpack's library calls with the
// interpreter's lock released while a file is read, and results handed to
// numpy in the buffers the readers filled. The pandas layer is
// python/flowpack/__init__.py.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "flowpack/flowpack.h"

namespace py = pybind11;

namespace {

// The Python exception classes the library's faults become; set once by the
// package's __init__ (they are plain Python classes with attributes).
struct ErrorClasses {
  py::handle input;
  py::handle limit;
  py::handle file;
};
ErrorClasses& error_classes() {
  static ErrorClasses classes;
  return classes;
}

void set_error_classes(py::object input, py::object limit, py::object file) {
  // Kept for the interpreter's life: the classes live in the package module.
  error_classes() = {input.release(), limit.release(), file.release()};
}

// A numpy array that owns the vector's buffer: the values are moved, never
// copied, and freed when the last view of the array goes.
template <class T>
py::array_t<T> owning_array(std::vector<T>&& values, std::vector<py::ssize_t> shape) {
  auto* owner = new std::vector<T>(std::move(values));
  py::capsule free_when_done(owner, [](void* p) { delete static_cast<std::vector<T>*>(p); });
  std::vector<py::ssize_t> strides(shape.size(), static_cast<py::ssize_t>(sizeof(T)));
  for (std::size_t d = shape.size(); d-- > 1;) {
    strides[d - 1] = strides[d] * shape[d];
  }
  return py::array_t<T>(shape, strides, owner->data(), free_when_done);
}

template <class T>
py::array_t<T> owning_array(std::vector<T>&& values) {
  const auto n = static_cast<py::ssize_t>(values.size());
  return owning_array(std::move(values), {n});
}

// Times as the program writes them are single-precision minutes; a Python
// float of the decimal the single value stands for (12.1, not
// 12.100000381...) lets `frame.loc[12.1]` find the step.
double decimal_of(float time) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, time).ptr;
  double decimal = time;
  std::from_chars(text, end, decimal);  // not strtod: the C locale's point whatever Python set
  return decimal;
}

std::vector<double> decimal_times(const std::vector<float>& times) {
  std::vector<double> out;
  out.reserve(times.size());
  for (float t : times) {
    out.push_back(decimal_of(t));
  }
  return out;
}

flowpack::ReadOptions read_options(flowpack::FileKind kind, double rorb_step_minutes,
                                   bool urbs_dates, flowpack::SwmmObjectKind objects,
                                   const std::string& variable, bool all_storms,
                                   const std::string& event_names_file, int threads) {
  flowpack::ReadOptions options;
  options.threads = threads;
  options.kind = kind;
  options.rorb_step_minutes = rorb_step_minutes;
  options.urbs_dates = urbs_dates;
  options.swmm_objects = objects;
  options.swmm_variable = variable;
  options.all_storms = all_storms;
  options.event_names_file = event_names_file;
  return options;
}

py::list warning_tuples(const std::vector<flowpack::Warning>& warnings) {
  py::list out;
  for (const flowpack::Warning& w : warnings) {
    out.append(py::make_tuple(w.message, w.file, w.line));
  }
  return out;
}

py::list peak_pairs(const std::vector<flowpack::LocationPeak>& peaks) {
  py::list out;
  for (const flowpack::LocationPeak& p : peaks) {
    out.append(py::make_tuple(p.location, p.peak));
  }
  return out;
}

// Reads with the interpreter's lock released, so that other Python threads
// (reading other files, say) run meanwhile; a fault becomes the package's
// exception with its file, line and text.
template <class Work>
auto without_lock(Work work) -> decltype(work()) {
  py::gil_scoped_release unlocked;
  return work();
}

// The values of every storm in one block, a row per column of the frame
// (one location, or the k-th of several series of one name) and a column
// per step of all storms one after another: the layout a DataFrame adopts
// as its own without a copy. Steps a storm or series does not cover are NaN.
struct FrameBlock {
  std::vector<std::string> columns;
  std::vector<double> times;
  std::vector<std::int64_t> storm_steps;
  std::vector<float> values;
};

std::vector<std::size_t> column_of_each_series(const flowpack::Results& results, bool local,
                                               std::vector<std::string>& columns,
                                               std::vector<std::size_t>& offsets) {
  // A location's k-th series in a storm goes to the column of its k-th
  // series in every other storm.
  std::unordered_map<std::string, std::vector<std::size_t>> columns_of_name;
  std::vector<std::size_t> column;
  std::size_t steps = 0;
  for (const flowpack::StormResults& storm : results.storms) {
    offsets.push_back(steps);
    steps += storm.times.size();
    std::unordered_map<std::string, std::size_t> seen;
    for (const flowpack::LocationSeries& series : storm.series) {
      if (local && series.local_values.empty()) {
        column.push_back(SIZE_MAX);
        continue;
      }
      const std::size_t k = seen[series.location]++;
      std::vector<std::size_t>& named = columns_of_name[series.location];
      if (k == named.size()) {
        named.push_back(columns.size());
        columns.push_back(series.location);
      }
      column.push_back(named[k]);
    }
  }
  offsets.push_back(steps);
  return column;
}

FrameBlock frame_block(flowpack::Results& results, bool local) {
  FrameBlock block;
  std::vector<std::size_t> offsets;
  const std::vector<std::size_t> column =
      column_of_each_series(results, local, block.columns, offsets);
  const std::size_t steps = offsets.back();
  block.values.assign(block.columns.size() * steps, std::numeric_limits<float>::quiet_NaN());
  block.times.reserve(steps);
  std::size_t s = 0;
  for (std::size_t storm = 0; storm < results.storms.size(); ++storm) {
    flowpack::StormResults& results_of_storm = results.storms[storm];
    const std::vector<double> times = decimal_times(results_of_storm.times);
    block.times.insert(block.times.end(), times.begin(), times.end());
    block.storm_steps.push_back(static_cast<std::int64_t>(times.size()));
    for (flowpack::LocationSeries& series : results_of_storm.series) {
      const std::size_t c = column[s++];
      std::vector<float>& values = local ? series.local_values : series.values;
      if (c != SIZE_MAX) {
        const std::size_t n = std::min(values.size(), times.size());
        std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n),
                  block.values.begin() + static_cast<std::ptrdiff_t>(c * steps + offsets[storm]));
      }
      // Each series' own buffer goes as soon as it is in the block, so the
      // file's values are held about once, not twice.
      std::vector<float>().swap(series.values);
      std::vector<float>().swap(series.local_values);
    }
  }
  return block;
}

// The moment a storm's minute 0 stands for, as (year, month, day, hour,
// minute, second), or None where the file states no real dates.
py::object time_zero(const flowpack::StormResults& storm) {
  if (!storm.time_zero) {
    return py::none();
  }
  const flowpack::DateTime& t = *storm.time_zero;
  return py::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

py::dict results_head(const flowpack::Results& results) {
  py::dict out;
  out["file"] = results.file;
  out["kind"] = flowpack::kind_name(results.kind);
  out["flow_units"] = results.flow_units;
  out["values_label"] = results.values_label;
  out["warnings"] = warning_tuples(results.warnings);
  py::list storms;
  py::list peaks;
  py::list time_zeros;
  for (const flowpack::StormResults& storm : results.storms) {
    storms.append(storm.name);
    peaks.append(peak_pairs(storm.peaks));
    time_zeros.append(time_zero(storm));
  }
  out["storms"] = storms;
  out["peaks"] = peaks;
  out["time_zeros"] = time_zeros;
  return out;
}

py::dict read_frame(const std::string& path, flowpack::FileKind kind, double rorb_step_minutes,
                    bool urbs_dates, flowpack::SwmmObjectKind objects, const std::string& variable,
                    bool all_storms, const std::string& event_names_file, int threads,
                    bool local) {
  const flowpack::ReadOptions options = read_options(kind, rorb_step_minutes, urbs_dates, objects,
                                                     variable, all_storms, event_names_file, threads);
  flowpack::Results results;
  FrameBlock block = without_lock([&] {
    results = flowpack::read_results(path, options);
    return frame_block(results, local);
  });
  py::dict out = results_head(results);
  out["local_found"] = !local || !block.columns.empty();
  const auto rows = static_cast<py::ssize_t>(block.times.size());
  const auto columns = static_cast<py::ssize_t>(block.columns.size());
  out["columns"] = block.columns;
  out["storm_steps"] = owning_array(std::move(block.storm_steps));
  out["times"] = owning_array(std::move(block.times));
  out["values"] = owning_array(std::move(block.values), {columns, rows});
  return out;
}

// Every storm with its series as arrays of their own (the readers' buffers).
py::dict read_series(const std::string& path, flowpack::FileKind kind, double rorb_step_minutes,
                     bool urbs_dates, flowpack::SwmmObjectKind objects, const std::string& variable,
                     bool all_storms, const std::string& event_names_file, int threads) {
  const flowpack::ReadOptions options = read_options(kind, rorb_step_minutes, urbs_dates, objects,
                                                     variable, all_storms, event_names_file, threads);
  flowpack::Results results = without_lock([&] { return flowpack::read_results(path, options); });
  py::dict out = results_head(results);
  py::list storms;
  for (flowpack::StormResults& storm : results.storms) {
    py::list series;
    for (flowpack::LocationSeries& one : storm.series) {
      py::object local = py::none();
      if (!one.local_values.empty()) {
        local = owning_array(std::move(one.local_values));
      }
      series.append(py::make_tuple(one.location, owning_array(std::move(one.values)), local));
    }
    storms.append(py::make_tuple(storm.name, owning_array(decimal_times(storm.times)), series,
                                 peak_pairs(storm.peaks)));
  }
  out["storms"] = storms;
  return out;
}

// The storms' names and peaks alone, as the program's -crit run takes them
// (the storms of a multi-storm file grouped within the file), for a study of
// many files: nothing of the series is kept.
py::dict read_peaks(const std::string& path, flowpack::FileKind kind, double rorb_step_minutes,
                    bool urbs_dates, flowpack::SwmmObjectKind objects, const std::string& variable,
                    bool all_storms, const std::string& event_names_file, int threads) {
  const flowpack::ReadOptions options = read_options(kind, rorb_step_minutes, urbs_dates, objects,
                                                     variable, all_storms, event_names_file, threads);
  std::vector<flowpack::StormPeaks> storms;
  flowpack::Results results = without_lock([&] {
    flowpack::Results read = flowpack::read_results(path, options);
    for (flowpack::StormResults& storm : read.storms) {
      std::vector<flowpack::LocationSeries>().swap(storm.series);
    }
    storms = flowpack::storm_peaks(read);
    return read;
  });
  py::dict out = results_head(results);
  py::list storm_tuples;
  for (const flowpack::StormPeaks& storm : storms) {
    storm_tuples.append(
        py::make_tuple(storm.name, storm.file, peak_pairs(storm.peaks), storm.origin));
  }
  out["study_storms"] = storm_tuples;
  return out;
}

// The long form of peaks as columns (lists) for pandas.
py::dict peak_columns(const std::vector<flowpack::PeakRow>& rows) {
  py::list storm, group, aep, duration, pattern, location, peak, file;
  for (const flowpack::PeakRow& row : rows) {
    storm.append(row.storm);
    group.append(row.group);
    aep.append(row.aep_percent);
    duration.append(row.duration_minutes);
    pattern.append(row.pattern);
    location.append(row.location);
    peak.append(row.peak);
    file.append(row.file);
  }
  py::dict columns;
  columns["storm"] = storm;
  columns["group"] = group;
  columns["aep"] = aep;
  columns["duration"] = duration;
  columns["pattern"] = pattern;
  columns["location"] = location;
  columns["peak"] = peak;
  columns["file"] = file;
  return columns;
}

// A duration as the tables' headings write it: "30", "4.5".
std::string minutes_heading(double minutes) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, minutes).ptr;
  return std::string(static_cast<const char*>(text), end);
}

// Rows of the critical tables as columns (lists) for pandas, with the
// program's headings in small letters: the group, its AEP, the location,
// the result, its edge, then per duration of `durations` the figure, and
// per duration the least and most peak and the storms, and the note.
// Nothing is computed here: a row without a duration's ensemble, or without
// any peak, has NaN (or "") where the program's cell is blank.
py::dict critical_columns(const std::vector<const flowpack::CriticalRow*>& rows,
                          const std::vector<double>& durations, const std::string& figure_name) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  py::list group, aep, location, minutes, figure, storm, peak, count, edge, note;
  std::vector<py::list> figures(durations.size()), least(durations.size()),
      most(durations.size()), storms(durations.size());
  for (const flowpack::CriticalRow* row : rows) {
    group.append(row->group);
    aep.append(row->aep_percent);
    location.append(row->location);
    minutes.append(row->found ? row->critical_minutes : nan);
    figure.append(row->found ? row->figure : nan);
    storm.append(row->representative_storm);
    peak.append(row->found ? row->representative_peak : nan);
    count.append(row->storms);
    edge.append(row->edge);
    note.append(row->note);
    for (std::size_t d = 0; d < durations.size(); ++d) {
      auto at = std::find_if(row->durations.begin(), row->durations.end(),
                             [&](const flowpack::DurationFigures& f) {
                               return f.minutes == durations[d] && f.present;
                             });
      const bool present = at != row->durations.end();
      figures[d].append(present ? at->figure : nan);
      least[d].append(present ? at->least : nan);
      most[d].append(present ? at->most : nan);
      storms[d].append(present ? py::object(py::int_(at->storms)) : py::object(py::none()));
    }
  }
  py::dict columns;
  columns["group"] = group;
  columns["AEP (%)"] = aep;
  columns["location"] = location;
  columns["critical duration (min)"] = minutes;
  columns[py::str(figure_name + " peak")] = figure;
  columns["representative storm"] = storm;
  columns["representative peak"] = peak;
  columns["storms"] = count;
  for (std::size_t d = 0; d < durations.size(); ++d) {
    columns[py::str(figure_name + " " + minutes_heading(durations[d]) + " min")] = figures[d];
  }
  columns["critical at edge"] = edge;
  for (std::size_t d = 0; d < durations.size(); ++d) {
    const std::string heading = minutes_heading(durations[d]) + " min";
    columns[py::str("min " + heading)] = least[d];
    columns[py::str("max " + heading)] = most[d];
    columns[py::str("storms " + heading)] = storms[d];
  }
  columns["note"] = note;
  return columns;
}

// The statistic as the tables' headings name it, in small letters.
std::string figure_name(flowpack::Statistic statistic) {
  std::string name = flowpack::statistic_option_name(statistic);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// Every group's table one after another, over the durations of the whole
// study, ascending.
py::dict group_tables(const flowpack::CriticalResults& result, const std::string& figure) {
  std::vector<double> durations;
  std::vector<const flowpack::CriticalRow*> rows;
  for (const flowpack::CriticalGroup& group : result.groups) {
    durations.insert(durations.end(), group.durations.begin(), group.durations.end());
    for (const flowpack::CriticalRow& row : group.table) {
      rows.push_back(&row);
    }
  }
  std::sort(durations.begin(), durations.end());
  durations.erase(std::unique(durations.begin(), durations.end()), durations.end());
  return critical_columns(rows, durations, figure);
}

py::dict study_table(const flowpack::CriticalResults& result, const std::string& figure) {
  std::vector<const flowpack::CriticalRow*> rows;
  for (const flowpack::CriticalRow& row : result.study) {
    rows.push_back(&row);
  }
  py::dict columns = critical_columns(rows, {}, figure);
  // The study table's columns, as flowpack_study.csv has them.
  py::dict study;
  for (const char* name : {"location", "group", "AEP (%)", "critical duration (min)"}) {
    study[name] = columns[name];
  }
  study[py::str(figure + " peak")] = columns[py::str(figure + " peak")];
  for (const char* name :
       {"representative storm", "representative peak", "storms", "critical at edge", "note"}) {
    study[name] = columns[name];
  }
  return study;
}

py::dict critical(const std::vector<py::tuple>& storms, bool minutes_by_default,
                  flowpack::Statistic statistic) {
  std::vector<flowpack::StormPeaks> input;
  input.reserve(storms.size());
  for (const py::tuple& storm : storms) {
    flowpack::StormPeaks peaks;
    peaks.name = storm[0].cast<std::string>();
    peaks.file = storm[1].cast<std::string>();
    peaks.origin = storm[3].cast<std::string>();
    for (const py::handle pair : storm[2]) {
      const auto location_peak = py::reinterpret_borrow<py::sequence>(pair);
      peaks.peaks.push_back({location_peak[0].cast<std::string>(), location_peak[1].cast<float>()});
    }
    input.push_back(std::move(peaks));
  }
  const flowpack::CriticalResults result = without_lock(
      [&] { return flowpack::critical_durations(input, minutes_by_default, statistic); });
  const std::string figure = figure_name(statistic);
  py::dict out;
  out["peaks"] = peak_columns(result.peaks);
  out["table"] = group_tables(result, figure);
  out["study"] = study_table(result, figure);
  py::list checks;
  for (const flowpack::StudyCheck& check : result.checks) {
    checks.append(py::make_tuple(check.kind, check.message, check.group));
  }
  out["checks"] = checks;
  out["unreadable_storms"] = result.unreadable_storms;
  return out;
}

std::string detect(const std::string& path) {
  const flowpack::FileKind kind = without_lock([&] { return flowpack::detect_kind(path); });
  return kind == flowpack::FileKind::detect ? std::string() : flowpack::kind_name(kind);
}

// The library's faults as the package's exceptions, carrying what each
// knows of the place.
void raise_as_python(const flowpack::Error& error, py::handle cls, py::tuple arguments) {
  if (!cls) {
    PyErr_SetString(PyExc_RuntimeError, error.what());
    return;
  }
  py::object instance = cls(*arguments);
  PyErr_SetObject(cls.ptr(), instance.ptr());
}

void translate(std::exception_ptr fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const flowpack::InputError& e) {
    raise_as_python(e, error_classes().input,
                    py::make_tuple(e.what(), e.file(), e.line(), e.text(), e.console_text()));
  } catch (const flowpack::FileError& e) {
    raise_as_python(e, error_classes().file, py::make_tuple(e.what(), e.file(), e.console_text()));
  } catch (const flowpack::LimitError& e) {
    raise_as_python(e, error_classes().limit, py::make_tuple(e.what(), e.console_text()));
  } catch (const flowpack::Error& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  }
}

}  // namespace

PYBIND11_MODULE(_flowpack, m) {
  m.doc() = "flowpack's readers and critical-duration analysis (compiled part of flowpack)";
  py::register_exception_translator(translate);
  m.def("_set_error_classes", &set_error_classes);
  m.attr("__version__") = flowpack::version();
  // The options' enums, their values named as the program's switches and
  // the library name them, so that Python's lists of names are these.
  py::enum_<flowpack::FileKind> kinds(m, "FileKind");
  for (int k = 0; k <= static_cast<int>(flowpack::FileKind::swmm); ++k) {
    const auto kind = static_cast<flowpack::FileKind>(k);
    kinds.value(kind == flowpack::FileKind::detect ? "detect" : flowpack::kind_name(kind).c_str(),
                kind);
  }
  py::enum_<flowpack::SwmmObjectKind> objects(m, "SwmmObjectKind");
  for (int k = 0; k <= static_cast<int>(flowpack::SwmmObjectKind::system); ++k) {
    const auto kind = static_cast<flowpack::SwmmObjectKind>(k);
    objects.value(flowpack::swmm_objects_name(kind).c_str(), kind);
  }
  py::enum_<flowpack::Statistic> statistics(m, "Statistic");
  for (int k = 0; k <= static_cast<int>(flowpack::Statistic::mean); ++k) {
    const auto statistic = static_cast<flowpack::Statistic>(k);
    statistics.value(flowpack::statistic_option_name(statistic).c_str(), statistic);
  }
  py::enum_<flowpack::StudyCheckKind>(m, "StudyCheckKind")
      .value("no_duration", flowpack::StudyCheckKind::no_duration)
      .value("two_durations", flowpack::StudyCheckKind::two_durations)
      .value("source_left_out", flowpack::StudyCheckKind::source_left_out)
      .value("uneven_ensemble", flowpack::StudyCheckKind::uneven_ensemble)
      .value("pattern_twice", flowpack::StudyCheckKind::pattern_twice)
      .value("missing_peaks", flowpack::StudyCheckKind::missing_peaks)
      .value("single_storms", flowpack::StudyCheckKind::single_storms)
      .value("duration_edge", flowpack::StudyCheckKind::duration_edge)
      .value("falling_figure", flowpack::StudyCheckKind::falling_figure)
      .value("no_aep", flowpack::StudyCheckKind::no_aep);
  const char* read_doc =
      "read_*(path, kind, rorb_step_minutes, urbs_dates, objects, variable, all_storms, "
      "event_names_file, threads): see flowpack.read";
  m.def("read_frame", &read_frame, read_doc, py::arg("path"), py::arg("kind"),
        py::arg("rorb_step_minutes"), py::arg("urbs_dates"), py::arg("objects"),
        py::arg("variable"), py::arg("all_storms"), py::arg("event_names_file"), py::arg("threads"),
        py::arg("local"));
  m.def("read_series", &read_series, read_doc, py::arg("path"), py::arg("kind"),
        py::arg("rorb_step_minutes"), py::arg("urbs_dates"), py::arg("objects"),
        py::arg("variable"), py::arg("all_storms"), py::arg("event_names_file"),
        py::arg("threads"));
  m.def("read_peaks", &read_peaks, read_doc, py::arg("path"), py::arg("kind"),
        py::arg("rorb_step_minutes"), py::arg("urbs_dates"), py::arg("objects"),
        py::arg("variable"), py::arg("all_storms"), py::arg("event_names_file"),
        py::arg("threads"));
  m.def("critical_durations", &critical,
        "critical_durations(storms, minutes_by_default, statistic): storms are (name, file, "
        "[(location, peak)], origin) tuples; the peaks in long form, the groups' tables, the "
        "study table and the checks; see flowpack.critical",
        py::arg("storms"), py::arg("minutes_by_default"), py::arg("statistic"));
  m.def("detect_kind", &detect,
        "The input kind a file's own markers or header say (\"wbnm\", \"xp\", \"swmm\"), or "
        "\"\" when they say none.",
        py::arg("path"));
}
