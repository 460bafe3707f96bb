#pragma once
// The one in-memory model every reader fills and every writer reads: the
// series of the current output, the common time base, and the peaks of the
// file being read (file_peaks.h); nothing of the run. The table limits
// (10000 series, values and peak locations, 100000 converted files, 100000
// input arguments) are limits of the data model; storage grows only with
// what is actually read.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flowpack/date_time.h"
#include "store/file_peaks.h"
#include "store/time_axis.h"

namespace flowpack {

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
      return;
    }
    // A series read into a store of its own grows one value at a time:
    // that must cost no more than a push_back.
    if (k > values.size()) {
      values.resize(k, 0.0f);
    }
    values.push_back(v);
  }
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

  // The peaks of the file being read, and the flow units it states.
  FilePeaks peaks;

  // Set where a file was converted only in part, or with a part missing, and
  // a WARNING said so: the run then ends with status 1.
  bool input_warning = false;
  // Set where a file holds several simulations and only its first was
  // converted (no -mw): the file's name is then no storm's name.
  bool simulations_left_out = false;

  Series& at(std::int32_t i) { return series[static_cast<std::size_t>(i - 1)]; }
  const Series& at(std::int32_t i) const { return series[static_cast<std::size_t>(i - 1)]; }
};

// Every value of the previous input file is forgotten.
void clear_series_values(HydrographStore& store);

// Ends the values given as they are written, once the output is: their
// source finishes (value_source) and is closed. Nothing without one.
void finish_value_source(HydrographStore& store);

// What the writers read of `from` copied into `to`: the series in use, the
// axis, what the values are and the date of minute 0, so that `from` can
// go on to read the next storm while `to` is written. `to` keeps its
// storage from the copy before. A source of values (value_source) is not
// copied: a store with one is written where it was read.
void copy_for_writing(const HydrographStore& from, HydrographStore& to);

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
// Appends the values read elsewhere as append_values and a copy would, but
// takes over their storage where the series holds none that must stay
// beyond them; `values` is left with whatever storage it gets back.
void append_read_values(Series& series, std::vector<float>& values, const LimitTexts& limits);

// First and last time from the scratch axis.
void close_series(HydrographStore& store, Series& series);
// First and last "time" of a series without times: its values are numbered 1 .. count.
void close_numbered_series(Series& series);

// The file's location (1-based) whose key matches, adding it when new;
// where the file is read among others, the limit of locations counts
// theirs too (FilePeaks::room).
std::int32_t find_or_add_peak(HydrographStore& store, std::string_view name, std::string key,
                              const LimitTexts& limits);

// Whether `more` locations may be added by find_or_add_peak, each a new
// one, without passing the limit of locations.
bool has_room_for_locations(const FilePeaks& file, std::int32_t more);
// A storm read apart into `part` (its storm 1, with a room of its own)
// joined onto `file`'s current storm as if it had been read there: the
// locations new to the file added in the order the storm names them, what
// it offered each put in its place, its flow units noted.
// storm_fits_locations tells first whether the new ones stay within the
// limit of locations, as adding them one by one would find.
bool storm_fits_locations(const FilePeaks& file, const FilePeaks& part);
void join_storm_peaks(FilePeaks& file, const FilePeaks& part);

// Notes the flow units the input states.
void note_flow_units(HydrographStore& store, std::string_view units);

// Throws the LimitError "ERROR - Exceeded maximum number of " + limit + what.
[[noreturn]] void limit_exceeded(std::int32_t limit, std::string_view what);

}  // namespace flowpack
