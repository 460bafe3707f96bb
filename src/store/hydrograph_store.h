#pragma once
// The one in-memory model every reader fills and every writer reads: the
// series of the current output, the common time base, and the run's peak
// tables. The table limits (10000 series, values and peak locations, 100000
// converted files, 100000 input arguments) are limits of the data model; storage
// grows only with what is actually read.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flowpack/date_time.h"
#include "store/time_axis.h"

namespace flowpack {

inline constexpr float k_no_data = -99999.0f;
inline constexpr std::int32_t k_max_series = 10000;
inline constexpr std::int32_t k_max_values = 10000;
inline constexpr std::int32_t k_max_peaks = 10000;
inline constexpr std::int32_t k_max_files = 100000;
inline constexpr std::int32_t k_max_inputs = 100000;

// The end of each limit message a reader gives, after
// "ERROR - Exceeded maximum number of 10000".
struct LimitTexts {
  std::string_view series;  // " WBNM time-series allowed."
  std::string_view values;  // " points in a WBNM time-series."
  std::string_view peaks;   // " WBNM maximum/minimum records allowed."
  // False for an input bound by memory only, whatever the tables' limits.
  bool bounded = true;
};

struct Series {
  std::string id;
  // Values in use for the current input file, numbered 1 .. count.
  std::int32_t count = 0;
  // Values written for the current input file; a slot never written reads
  // as 0.0. Values of an earlier storm of the same file stay beyond count.
  std::vector<float> values;
  std::vector<float> local_values;  // local flows, WBNM only
  std::vector<float> hours;         // time of each value in hours, where the input gives one
  // Times of the first and last value in minutes; for a series without
  // times, the numbers of its first and last values.
  float first_time = 0.0f;
  float last_time = 0.0f;
  // The output steps the series covers on the common axis.
  std::int32_t first_step = 0;
  std::int32_t last_step = 0;

  // Value j (1-based) of the main and local series.
  float value(std::int32_t j) const {
    auto k = static_cast<std::size_t>(j - 1);
    return k < values.size() ? values[k] : 0.0f;
  }
  float local(std::int32_t j) const {
    auto k = static_cast<std::size_t>(j - 1);
    return k < local_values.size() ? local_values[k] : 0.0f;
  }
  void set_value(std::int32_t j, float v) { put(values, j, v); }
  void set_local(std::int32_t j, float v) { put(local_values, j, v); }

 private:
  static void put(std::vector<float>& values, std::int32_t j, float v) {
    auto k = static_cast<std::size_t>(j - 1);
    if (k < values.size()) {
      values[k] = v;
    } else {
      values.resize(k, 0.0f);
      values.push_back(v);
    }
  }
};

struct PeakCell {
  float peak = k_no_data;
  std::int32_t file = 0;  // number of the converted file that gave the peak; 0: no record yet
  // True once a file of the column holds the location, whether or not it gave
  // a value: a summary lists only the locations its own files hold.
  bool held = false;
};

// What one file offered the current column's cell of one of its locations,
// kept when the file is converted on a worker thread, with a store of its
// own, so that the offers can be replayed onto the run's
// cell once the files before it are in. The first offer is either a whole
// series (a new location then takes its first value whatever it is) or one
// value (a cell that no file has given a value yet takes it); every value
// after it replaces only a strictly smaller one.
struct PeakOffers {
  bool offered = false;
  bool whole_series = false;
  float first = 0.0f;
  // The largest value offered that is a number, the first of equal ones.
  bool has_largest = false;
  float largest = 0.0f;
};

struct HydrographStore;

// Values an input gives as they are written rather than held in the series:
// a file far larger than memory then converts with little of it. The
// series then hold their names, counts and times but no values, and every
// series covers every step of the axis.
class ValueSource {
 public:
  virtual ~ValueSource() = default;
  // The values of steps first .. first + rows - 1 of series from .. to,
  // a row per step: tile[r * (to - from + 1) + (i - from)].
  virtual void rows(std::int32_t first, std::int32_t rows, std::int32_t from, std::int32_t to,
                    float* tile) = 0;
  // Once the output is written: what the input does with the values it
  // did not keep (their peaks).
  virtual void finish(HydrographStore& store) = 0;
};

struct HydrographStore {
  // Series of the current output; series[0 .. series_count) are in use.
  std::int32_t series_count = 0;
  std::vector<Series> series;
  // Times read for the series read last, in minutes: a scratch axis.
  std::vector<float> read_times;
  // The time between values as the input states it, in minutes; 0 where the
  // step follows from the times read.
  float input_step = 0.0f;
  // The date and time that minute 0 of the times read stands for, where the
  // input states real dates (SWMM 5, URBS rows with dates, XP steps dated
  // with a four-digit year); unset otherwise.
  std::optional<DateTime> time_zero;
  // What the series hold and its unit ("node depth (m)"), where the input
  // says and the outputs name it; empty for the flows they always held.
  std::string values_label;
  // Where the values come from when the series do not hold them.
  std::unique_ptr<ValueSource> value_source;

  // Common time base of the current output.
  TimeAxis axis;

  // Peak locations of the whole run, in order of first appearance.
  std::vector<std::string> peak_locations;
  std::unordered_map<std::string, std::int32_t> peak_location_index;  // key -> k (1-based)
  // Peak cells per input argument (argument_peaks[a-1][k-1]) and, in
  // a multi-event run, per event of the current file (event_peaks[e-1][k-1]).
  std::vector<std::vector<PeakCell>> argument_peaks;
  std::vector<std::vector<PeakCell>> event_peaks;

  // Converted files so far and the file-name part of each.
  std::int32_t file_count = 0;
  std::vector<std::string> file_parts;

  // Which peak column a reader updates: the current input argument, or the
  // current event of a multi-event run.
  bool multi_event = false;
  std::int32_t current_arg = 0;
  std::int32_t current_event = 0;

  // Set for a critical-duration run: readers then also fill file_peaks, the
  // peaks of the file being converted alone (each file is one storm of its
  // group). The argument's column is updated exactly as without it, so the
  // summaries do not depend on the switch.
  bool keep_file_peaks = false;
  std::vector<PeakCell> file_peaks;

  // Set for a file converted on a worker thread: the locations are only
  // this file's, and what it offers each one's cell is kept in peak_offers
  // (by location) and the units it states in units_stated, for
  // merge_file_peaks. Reaching the limit of locations is then decided by the
  // main thread, which knows the run's others.
  bool merged_later = false;
  // False once an input bound by memory only (not by the tables' limits)
  // added locations: merging them is then never refused for their number.
  bool locations_bounded = true;
  std::vector<PeakOffers> peak_offers;
  std::vector<std::string> units_stated;

  // The flow units the inputs state ("m3/s" from WBNM's "Discharges in
  // m3/s"), empty when none does; `flow_units_differ` when two inputs state
  // different ones, so that no page labels them with one.
  std::string flow_units;
  bool flow_units_differ = false;

  // Set where a file was converted only in part, or with a part missing, and
  // a WARNING said so: the run then ends with status 1.
  bool input_warning = false;
  // Set where a file holds several simulations and only its first was
  // converted (no -mw): the file's name is then no storm's name.
  bool simulations_left_out = false;

  Series& at(std::int32_t i) { return series[static_cast<std::size_t>(i - 1)]; }
  const Series& at(std::int32_t i) const { return series[static_cast<std::size_t>(i - 1)]; }
  std::int32_t peak_count() const { return static_cast<std::int32_t>(peak_locations.size()); }
};

// Every value of the previous input file is forgotten.
void clear_series_values(HydrographStore& store);

// Ends the values given as they are written, once the output is: their
// source finishes (value_source) and is closed. Nothing without one.
void finish_value_source(HydrographStore& store);

// Adds series series_count + 1 named `name` with no values yet.
Series& start_series(HydrographStore& store, std::string_view name, const LimitTexts& limits);

// Values reach a series only through these, which hold the one check of
// the limit of values in a series.
// Appends value j = count + 1.
void append_value(HydrographStore& store, Series& series, float value, const LimitTexts& limits);
// The same with its local value, and its time in minutes on the scratch axis.
void append_value(HydrographStore& store, Series& series, float value, float local, float time,
                  const LimitTexts& limits);
// Appends `count` values at once, to be read straight into the slots
// returned (0 until read); with `timed` also their own times in hours.
struct ValueSlots {
  std::span<float> values;
  std::span<float> hours;  // empty unless timed
};
ValueSlots append_values(Series& series, std::int32_t count, bool timed, const LimitTexts& limits);

// First and last time from the scratch axis.
void close_series(HydrographStore& store, Series& series);
// First and last "time" of a series without times: its values are numbered 1 .. count.
void close_numbered_series(Series& series);

// The location k (1-based) whose key matches, adding it when new.
std::int32_t find_or_add_peak(HydrographStore& store, std::string_view name, std::string key,
                              const LimitTexts& limits);

// The cell a reader updates for location k in the current column, marked
// as held there.
PeakCell& peak_cell(HydrographStore& store, std::int32_t k);

// The cell of location k in the current file's own peaks, or null when the
// run does not keep them. A fresh cell (file 0) takes the first value offered.
PeakCell* file_peak_cell(HydrographStore& store, std::int32_t k);

// Keeps the larger peak: a later file replaces a record only with a strictly
// larger value (a comparison with not-a-number never replaces).
void offer_peak(PeakCell& cell, float value, std::int32_t file);

// What location k's cell of the current column has been offered, or null
// unless the store is merged later.
PeakOffers* peak_offers_of(HydrographStore& store, std::int32_t k);
void note_offer(PeakOffers& offers, float value);

// Puts a file's store, converted on a worker thread, into the run's: its
// locations in their order (new ones after the run's), each cell's offers
// replayed onto the run's cell of the current column, its own peaks (with
// -crit) renumbered to the run's locations, and the units it stated. Returns
// false, changing nothing, when the run's locations would pass the limit:
// the file must be converted in the run itself.
bool merge_file_peaks(HydrographStore& run, const HydrographStore& file,
                      std::vector<PeakCell>& file_peaks);

// What the run's peak tables held before a file was started, so that a
// file that could not be converted leaves nothing in them: no location it
// added, no peak it offered.
struct PeakMark {
  std::size_t locations = 0;
  std::int32_t column = 0;  // the argument column marked; 0 for none
  std::vector<PeakCell> cells;
  std::string flow_units;
  bool flow_units_differ = false;
};
PeakMark mark_peaks(const HydrographStore& store);
void return_to_mark(HydrographStore& store, const PeakMark& mark);
// Notes the flow units an input states.
void note_flow_units(HydrographStore& store, std::string_view units);

// Throws the LimitError "ERROR - Exceeded maximum number of " + limit + what.
[[noreturn]] void limit_exceeded(std::int32_t limit, std::string_view what);

}  // namespace flowpack
