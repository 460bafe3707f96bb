#include "readers/binary/swmm5_input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "readers/binary/swmm5_out.h"
#include "readers/binary/swmm5_variables.h"
#include "store/row_tile.h"
#include "support/text.h"

namespace flowpack {

namespace {

// SWMM 5 results are bound by memory only: any number of objects and periods.
constexpr LimitTexts k_limits{" SWMM 5 time-series allowed.", " points in a SWMM 5 time-series.",
                              " SWMM 5 maximum/minimum records allowed.", false};

// Past this many unwanted bytes between one period's values and the next,
// seeking beats reading through.
constexpr std::int64_t k_seek_gap = std::int64_t{1} << 20;

constexpr std::int32_t k_tile_periods = 4;

constexpr const char* k_objects_text[] = {"subcatchments", "nodes", "links", "system"};

// What a run reads of the file: which values of each period, the series
// they become, and how the console and the outputs name them.
struct Selection {
  SwmmPick pick;
  std::vector<std::string> names;  // one per value picked
  std::string what;                // "total inflow", "depth", "TSS"
  std::string unit;                // "m", "m3/s"; empty for the whole system
  bool flow = false;
};

SwmmLayout open_layout(SwmmBytes& in, SwmmKind kind, std::vector<std::string>& names,
                       std::string_view path) {
  if (!in.open(std::string(path))) {
    input_error("\nERROR - Cannot read SWMM 5 results file.\n", path);
  }
  SwmmLayout layout;
  switch (read_swmm_layout(in, kind, layout, names)) {
    case SwmmFault::none:
      break;
    case SwmmFault::not_results:
      nothing_of_kind("SWMM 5 results", "no SWMM 5 file mark at its start");
    case SwmmFault::damaged:
      input_error(
          "\nERROR - SWMM 5 results file damaged (counts or name lengths do not fit in it).\n",
          path);
    case SwmmFault::run_failed:
      input_error("\nERROR - SWMM 5 run failed with error code " + integer_text(layout.error_code) +
                      ", results not converted.\n",
                  path);
  }
  return layout;
}

// A name the file does not record is refused with the names it does, so
// that a mistyped one never passes as a series of zeros.
[[noreturn]] void unknown_variable(const SwmmLayout& layout, SwmmKind kind, std::string_view name,
                                   std::string_view path) {
  const char* objects = k_objects_text[static_cast<int>(kind)];
  std::string held;
  for (const std::string& known : swmm_names_held(layout, kind)) {
    held += (held.empty() ? "" : ", ") + known;
  }
  input_error("\nERROR - No variable " + std::string(name) + " of " + objects +
                  " in SWMM 5 results file. Variables of " + objects +
                  " it holds: " + (held.empty() ? "none" : held) + ".\n",
              path);
}

// Every system variable at once, each series named with its unit, since
// they differ from one variable to the next.
Selection whole_system(const SwmmLayout& layout, std::string_view path) {
  Selection selection;
  selection.pick = swmm_system_pick(layout);
  if (selection.pick.count == 0) {
    input_error("\nERROR - No system variables in SWMM 5 results file.\n", path);
  }
  selection.what = "system variables";
  const auto variables = swmm_variables(SwmmKind::system);
  for (std::int32_t code : layout.variables[3]) {
    auto known = std::find_if(variables.begin(), variables.end(),
                              [code](const SwmmVariable& v) { return v.code == code; });
    selection.names.push_back(known == variables.end()
                                  ? "variable " + integer_text(code)
                                  : std::string(known->name) + " (" +
                                        swmm_unit_text(layout, known->unit) + ")");
    // Some of them are flows, written in the model's flow units.
    selection.flow = selection.flow || (known != variables.end() && known->unit == SwmmUnit::flow);
  }
  return selection;
}

Selection select_values(const SwmmLayout& layout, SwmmKind kind, std::vector<std::string>& names,
                        const ReaderOptions& options, std::string_view path) {
  const std::string& asked = options.swmm_variable;
  if (kind == SwmmKind::system && asked.empty()) {
    return whole_system(layout, path);
  }
  const char* objects = k_objects_text[static_cast<int>(kind)];
  if (layout.count[static_cast<int>(kind)] == 0) {
    input_error(std::string("\nERROR - No ") + objects + " in SWMM 5 results file.\n", path);
  }
  const std::string_view name = asked.empty() ? swmm_default_variable(kind) : asked;
  SwmmChoice choice;
  if (!find_swmm_variable(layout, kind, name, choice)) {
    if (asked.empty()) {
      for (const SwmmVariable& variable : swmm_variables(kind)) {
        if (variable.name == name) {
          input_error("\nERROR - No " + std::string(variable.what) + " of " + objects +
                          " in SWMM 5 results file.\n",
                      path);
        }
      }
    }
    unknown_variable(layout, kind, name, path);
  }
  Selection selection{
      swmm_pick(layout, kind, choice.index), {}, choice.what, choice.unit, choice.flow};
  if (kind == SwmmKind::system) {
    selection.names.push_back(choice.name);
  } else {
    selection.names = std::move(names);
  }
  return selection;
}

// The console line of what is read, and what the outputs say of it.
void announce(const ReaderRun& run, HydrographStore& store, const SwmmLayout& layout, SwmmKind kind,
              const Selection& selection, std::string_view path) {
  std::string_view units = swmm_flow_units(layout.flow_units);
  const std::string flow_units =
      units.empty() ? "code " + integer_text(layout.flow_units) : std::string(units);
  std::string line = "   ";
  if (kind == SwmmKind::system) {
    line += selection.unit.empty() ? integer_text(selection.pick.count) + " " + selection.what
                                   : "system " + selection.what;
  } else {
    line += integer_text(selection.pick.count) + " " + k_objects_text[static_cast<int>(kind)] +
            ", " + selection.what;
  }
  if (selection.flow) {
    line += ", flow units " + flow_units;
  } else if (!selection.unit.empty()) {
    line += ", unit " + selection.unit;
  }
  run.say(line + "\n");
  if (!selection.unit.empty() && !(kind == SwmmKind::node && selection.what == "total inflow")) {
    store.values_label =
        std::string(swmm_kind_word(kind)) + " " + selection.what + " (" + selection.unit + ")";
  } else if (selection.unit.empty()) {
    store.values_label = "system variables (unit after each name)";
  }
  if (!selection.flow) {
    return;
  }
  // The pages of a critical-duration run label peaks with the units the
  // file states, in the form an engineer writes them.
  if (!units.empty()) {
    note_flow_units(store, selection.unit);
  }
  if (units != "CMS") {
    run.warn("\nWARNING - Flow units " + flow_units + " (not CMS, m3/s) in " + std::string(path) +
             ": values are written as stored.\n");
  }
}

// The time of period p (from 0) in minutes from midnight of the first
// period's day: the start date to the whole second and p + 1 report steps,
// counted in whole seconds so that no period drifts from its step.
class PeriodClock {
 public:
  // A start date that is no date (a damaged file) gives no clock at all.
  explicit PeriodClock(const SwmmLayout& layout) {
    if (std::isfinite(layout.start_date) && std::fabs(layout.start_date) < 1.0e7 &&
        layout.step_seconds > 0) {
      start_ = std::llround(layout.start_date * 86400.0);
      step_ = layout.step_seconds;
      const std::int64_t first = start_ + step_;
      day_ = (first >= 0 ? first : first - 86399) / 86400 * 86400;
    }
  }
  float minutes(std::int64_t p) const {
    return static_cast<float>(static_cast<double>(start_ + (p + 1) * step_ - day_) / 60.0);
  }
  // The day the minutes count from, in the file's day numbers.
  std::int64_t first_day() const { return day_ / 86400; }
  // True when the file's first and last periods are dated where the clock
  // puts them, to the second. A file whose step disagrees with its own
  // dates is taken by its dates.
  bool agrees(SwmmBytes& in, const SwmmLayout& layout) const {
    if (step_ <= 0 || layout.periods < 1) {
      return false;
    }
    std::vector<unsigned char> unused;
    for (const std::int64_t p : {std::int64_t{0}, layout.periods - 1}) {
      double date = 0.0;
      if (!read_swmm_period(in, layout, p, SwmmPick{}, date, nullptr, unused) ||
          !(std::fabs(date * 86400.0 - static_cast<double>(start_ + (p + 1) * step_)) <= 1.0)) {
        return false;
      }
    }
    return true;
  }

 private:
  std::int64_t start_ = 0;
  std::int64_t step_ = 0;  // 0: no clock
  std::int64_t day_ = 0;
};

// An open file and what is read of it. Held in the store while the output
// is written, it reads each period as its row is written: the values are
// never held whole, so a file far larger than memory converts. Each
// series' first and largest values are kept for its peak.
class PeriodValues final : public ValueSource {
 public:
  SwmmBytes in;
  SwmmLayout layout;
  SwmmPick pick;
  std::string path;
  std::int32_t first_series = 1;  // the store's number of the first series

  void start(std::int32_t first) {
    first_series = first;
    const auto objects = static_cast<std::size_t>(pick.count);
    period_.resize(objects);
    first_.resize(objects);
    largest_.assign(objects, 0.0f);
    has_largest_.assign(objects, 0);
  }

  void rows(std::int32_t first, std::int32_t rows, std::int32_t from, std::int32_t to,
            float* tile) override {
    const auto width = static_cast<std::size_t>(to - from + 1);
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::int64_t p = first - 1 + r;
      double date = 0.0;
      if (!read_swmm_period(in, layout, p, pick, date, period_.data(), scratch_)) {
        // The file shrank or could not be read after its size was taken.
        input_error("\nERROR - SWMM 5 results file could not be read at period " +
                        integer_text(static_cast<std::int32_t>(p + 1)) + ".\n",
                    path);
      }
      float* row = tile + static_cast<std::size_t>(r) * width;
      for (std::int32_t i = from; i <= to; ++i) {
        const auto k = static_cast<std::size_t>(i - first_series);
        const float v = period_[k];
        row[i - from] = v;
        if (p == 0) {
          first_[k] = v;
        }
        if (v == v && (has_largest_[k] == 0 || v > largest_[k])) {
          largest_[k] = v;
          has_largest_[k] = 1;
        }
      }
    }
  }

  // A series' peak is the same offered its first and largest values as
  // offered them all: a record is replaced only by a larger number.
  void finish(HydrographStore& store) override {
    Series peak;
    for (std::size_t k = 0; k < first_.size(); ++k) {
      peak.id = store.at(first_series + static_cast<std::int32_t>(k)).id;
      peak.values.assign(1, first_[k]);
      if (has_largest_[k] != 0) {
        peak.values.push_back(largest_[k]);
      }
      peak.count = static_cast<std::int32_t>(peak.values.size());
      enter_series_peak(store, peak, k_limits);
    }
  }

 private:
  std::vector<float> period_;
  std::vector<unsigned char> scratch_;
  std::vector<float> first_;
  std::vector<float> largest_;
  std::vector<char> has_largest_;
};

// Every period's values into the series, and the times on the scratch axis;
// the number of periods read.
std::int32_t hold_values(HydrographStore& store, PeriodValues& file, std::int32_t first,
                         const PeriodClock& clock, bool on_clock) {
  const auto periods = static_cast<std::size_t>(file.layout.periods);
  for (std::int32_t i = first; i <= store.series_count; ++i) {
    store.at(i).values.reserve(periods);
  }
  // The values of a few periods are gathered a period to a row and handed
  // to the series a few at once.
  RowTile tile(store, first, file.pick.count, 0, k_tile_periods, k_limits);
  std::vector<unsigned char> scratch;
  store.read_times.clear();
  store.read_times.reserve(periods);
  double first_date = 0.0;
  for (std::size_t p = 0; p < periods; ++p) {
    double date = 0.0;
    if (!read_swmm_period(file.in, file.layout, static_cast<std::int64_t>(p), file.pick, date,
                          tile.row(), scratch)) {
      // The file shrank or could not be read after its size was taken.
      file.layout.closed = false;
      break;
    }
    first_date = p == 0 ? date : first_date;
    store.read_times.push_back(on_clock ? clock.minutes(static_cast<std::int64_t>(p))
                                        : swmm_minutes(date, first_date));
    tile.keep_row();
  }
  tile.hand_over();
  return static_cast<std::int32_t>(store.read_times.size());
}

// The series' counts and times without their values, which the store's
// value source gives as the output is written; the number of periods.
std::int32_t stream_values(HydrographStore& store, PeriodValues& file, std::int32_t first,
                           const PeriodClock& clock, bool on_clock) {
  const std::int64_t periods = file.layout.periods;
  if (periods < 1) {
    return 0;
  }
  float first_time = 0.0f;
  float last_time = 0.0f;
  if (on_clock) {
    first_time = clock.minutes(0);
    last_time = clock.minutes(periods - 1);
  } else {
    double first_date = 0.0;
    double last_date = 0.0;
    std::vector<unsigned char> unused;
    if (!read_swmm_period(file.in, file.layout, 0, SwmmPick{}, first_date, nullptr, unused) ||
        !read_swmm_period(file.in, file.layout, periods - 1, SwmmPick{}, last_date, nullptr,
                          unused)) {
      input_error("\nERROR - SWMM 5 results file could not be read.\n", file.path);
    }
    first_time = swmm_minutes(first_date, first_date);
    last_time = swmm_minutes(last_date, first_date);
  }
  for (std::int32_t i = first; i <= store.series_count; ++i) {
    Series& series = store.at(i);
    series.count = static_cast<std::int32_t>(periods);
    series.first_time = first_time;
    series.last_time = last_time;
  }
  return static_cast<std::int32_t>(periods);
}

// The date minute 0 of the times read stands for: midnight of the first
// period's day, whether the times follow the clock or the periods' own
// dates. SWMM 5 numbers days from 30 December 1899, two days before 1900
// begins. None where the first period's date is no date (a damaged file).
std::optional<DateTime> first_period_midnight(PeriodValues& file, const PeriodClock& clock,
                                              bool on_clock) {
  if (on_clock) {
    return date_after_days(1900, clock.first_day() - 2);
  }
  double date = 0.0;
  std::vector<unsigned char> unused;
  if (!read_swmm_period(file.in, file.layout, 0, SwmmPick{}, date, nullptr, unused) ||
      !(std::fabs(date) < 1.0e7)) {
    return std::nullopt;
  }
  return date_after_days(1900, static_cast<std::int64_t>(std::floor(date)) - 2);
}

}  // namespace

void read_swmm(ReaderRun& run) {
  HydrographStore& store = run.store;
  const std::string_view path = run.path;
  const SwmmKind kind = swmm_kind(run.options.swmm_objects);
  run.say("...Reading SWMM 5 results\n");
  auto file = std::make_unique<PeriodValues>();
  file->path.assign(path);
  std::vector<std::string> names;
  file->layout = open_layout(file->in, kind, names, path);
  const Selection selection = select_values(file->layout, kind, names, run.options, path);
  announce(run, store, file->layout, kind, selection, path);
  file->pick = selection.pick;
  if (swmm_period_gap(file->layout, file->pick) > k_seek_gap) {
    file->in.set_read_ahead(0);
  }
  if (file->layout.periods > std::numeric_limits<std::int32_t>::max()) {
    limit_exceeded(std::numeric_limits<std::int32_t>::max(), k_limits.values);
  }
  // Series are told by number: starting one may move the others.
  const std::int32_t first = store.series_count + 1;
  for (const std::string& name : selection.names) {
    start_series(store, name, k_limits);
  }
  const PeriodClock clock(file->layout);
  const bool on_clock = clock.agrees(file->in, file->layout);
  const bool streamed = run.values_may_stay_in_file;
  const std::int32_t read = streamed ? stream_values(store, *file, first, clock, on_clock)
                                     : hold_values(store, *file, first, clock, on_clock);
  run.say("...Finished Extracting Data\n");
  if (read == 0) {
    input_error("\nERROR - No complete reporting period in SWMM 5 results file.\n", path);
  }
  if (on_clock) {
    store.input_step = static_cast<float>(file->layout.step_seconds / 60.0);
  }
  store.time_zero = first_period_midnight(*file, clock, on_clock);
  const bool closed = file->layout.closed;
  if (streamed) {
    file->start(first);
    store.value_source = std::move(file);
  } else {
    for (std::int32_t i = first; i <= store.series_count; ++i) {
      close_series(store, store.at(i));
    }
    enter_series_peaks(store, k_limits);
  }
  if (!closed) {
    run.warn("\nWARNING - SWMM 5 run did not finish: " + integer_text(read) +
             " complete periods read from " + std::string(path) + "\n");
    store.input_warning = true;
  }
}

std::string swmm_run_output_tag(const ReaderOptions& options) {
  return swmm_output_tag(options.swmm_objects, options.swmm_variable);
}

std::string swmm_run_peak_heading(const ReaderOptions& options) {
  return swmm_summary_header(options.swmm_objects, options.swmm_variable);
}

}  // namespace flowpack
