/*
 * Keeps the series of the current output and the peak locations of the file being read, checking
 * each addition against the tables' limits. A series is opened with start_series, filled through
 * append_value, append_values or append_read_values, and closed with close_series or
 * close_numbered_series. Vectors are reused from one storm or file to the next, so counts mark
 * what is in use and storage beyond them is left alone. Peak locations are found by key in
 * FilePeaks. find_or_add_peak adds them one at a time, while a storm read apart is checked with
 * storm_fits_locations and then merged with join_storm_peaks.
 */
#include "store/hydrograph_store.h"

#include <algorithm>

#include "support/errors.h"
#include "support/text.h"

namespace flowpack {

// The printed text keeps its line breaks for the console; message_of trims them and drops "ERROR -
// ", so the exception's message reads "Exceeded maximum number of 10000 points in a WBNM
// time-series." for the values limit.
void limit_exceeded(std::int32_t limit, std::string_view what) {
  const std::string printed =
      "\nERROR - Exceeded maximum number of " + integer_text(limit) + std::string(what) + "\n";
  throw LimitError(message_of(printed), printed);
}

// Ids, counts and series_count are kept, and clear() keeps each vector's capacity for the next
// file. The value source is dropped without its finish being called.
void clear_series_values(HydrographStore& store) {
  store.input_step = 0.0f;
  store.values_label.clear();
  store.value_source.reset();
  for (auto& series : store.series) {
    series.values.clear();
    series.local_values.clear();
    series.hours.clear();
  }
}

// finish runs while the source is still held, so it can read the store; only then is the source
// destroyed.
void finish_value_source(HydrographStore& store) {
  if (store.value_source) {
    store.value_source->finish(store);
    store.value_source.reset();
  }
}

// to.series only grows: entries past series_count keep what an earlier copy left. Peaks,
// read_times, the warning flags and value_source stay behind.
void copy_for_writing(const HydrographStore& from, HydrographStore& to) {
  const auto used = static_cast<std::size_t>(from.series_count);
  if (to.series.size() < used) {
    to.series.resize(used);
  }
  for (std::size_t i = 0; i < used; ++i) {
    to.series[i] = from.series[i];
  }
  to.series_count = from.series_count;
  to.input_step = from.input_step;
  to.time_zero = from.time_zero;
  to.values_label = from.values_label;
  to.axis = from.axis;
}

// The limit is checked before the count moves, so a throw leaves series_count unchanged. A Series
// object left from an earlier output is reused with its old values, which append_values clears as
// it takes them again.
Series& start_series(HydrographStore& store, std::string_view name, const LimitTexts& limits) {
  if (limits.bounded && store.series_count >= k_max_series) {
    limit_exceeded(k_max_series, limits.series);
  }
  ++store.series_count;
  if (store.series.size() < static_cast<std::size_t>(store.series_count)) {
    store.series.emplace_back();
  }
  Series& series = store.at(store.series_count);
  // Series of one output usually share their length: reserve it up front so
  // that storage stays close to what is read.
  if (store.series_count > 1) {
    // For example, if the previous series read 500 values, this one reserves at least 500 before
    // its first append.
    auto expected = static_cast<std::size_t>(store.at(store.series_count - 1).count);
    if (series.values.capacity() < expected) {
      series.values.reserve(expected);
    }
  }
  series.count = 0;
  // Nothing of the file before shows through a series that gets no values.
  series.first_time = 0.0f;
  series.last_time = 0.0f;
  series.first_step = 0;
  series.last_step = 0;
  series.id.assign(name.substr(0, 100));
  return series;
}

// This overload checks the limit whatever limits.bounded says; the store is not used.
void append_value(HydrographStore& store, Series& series, float value, const LimitTexts& limits) {
  (void)store;
  if (series.count >= k_max_values) {
    limit_exceeded(k_max_values, limits.values);
  }
  ++series.count;
  series.set_value(series.count, value);
}

// read_times is shared: each series that is read with times overwrites it from index 0. For j = 1
// the time goes to read_times[0]. A shorter axis is padded with zeros up to j - 1, and then the
// time is pushed.
void append_value(HydrographStore& store, Series& series, float value, float local, float time,
                  const LimitTexts& limits) {
  if (series.count >= k_max_values) {
    limit_exceeded(k_max_values, limits.values);
  }
  ++series.count;
  std::int32_t j = series.count;
  if (series.local_values.capacity() < series.values.capacity()) {
    series.local_values.reserve(series.values.capacity());
  }
  series.set_value(j, value);
  series.set_local(j, local);
  auto k = static_cast<std::size_t>(j - 1);
  if (k < store.read_times.size()) {
    store.read_times[k] = time;
  } else {
    store.read_times.resize(k, 0.0f);
    store.read_times.push_back(time);
  }
}

// Storage is swapped only when the series is empty and holds no more slots than arrive, because
// then nothing from an earlier storm has to stay beyond them. With 300 slots held and 200 values
// arriving, the copy path runs, so slots 200..299 keep their old values.
void append_read_values(Series& series, std::vector<float>& values, const LimitTexts& limits) {
  const auto count = static_cast<std::int32_t>(values.size());
  if (series.count != 0 || series.values.size() > values.size()) {
    const std::span<float> slots = append_values(series, count, false, limits).values;
    std::copy(values.begin(), values.end(), slots.begin());
    return;
  }
  if (limits.bounded && count > k_max_values) {
    limit_exceeded(k_max_values, limits.values);
  }
  series.count = count;
  series.values.swap(values);
}

ValueSlots append_values(Series& series, std::int32_t count, bool timed, const LimitTexts& limits) {
  // Written as a subtraction so the sum cannot overflow. With count 10000 and one value already
  // held, 1 > 0 throws.
  if (limits.bounded && series.count > k_max_values - count) {
    limit_exceeded(k_max_values, limits.values);
  }
  const auto start = static_cast<std::size_t>(series.count);
  const auto end = start + static_cast<std::size_t>(count);
  series.count += count;
  // Slots beyond these keep what an earlier storm of the file left there;
  // those taken again are cleared, new ones start at 0 already.
  const std::size_t held = std::min(series.values.size(), end);
  if (series.values.size() < end) {
    series.values.resize(end);
  }
  if (start < held) {
    std::fill(series.values.begin() + static_cast<std::ptrdiff_t>(start),
              series.values.begin() + static_cast<std::ptrdiff_t>(held), 0.0f);
  }
  // The spans point into the vectors, so any later resize of this series' values or hours leaves
  // them dangling.
  ValueSlots slots{{series.values.data() + start, static_cast<std::size_t>(count)}, {}};
  if (timed) {
    // hours is resized to exactly end, which can cut off times beyond it.
    series.hours.resize(end);
    std::fill(series.hours.begin() + static_cast<std::ptrdiff_t>(start), series.hours.end(), 0.0f);
    slots.hours = {series.hours.data() + start, static_cast<std::size_t>(count)};
  }
  return slots;
}

void close_series(HydrographStore& store, Series& series) {
  // A series with no values keeps the zero times start_series set. Otherwise read_times must hold
  // at least count entries.
  if (series.count < 1) {
    return;
  }
  series.first_time = store.read_times[0];
  series.last_time = store.read_times[static_cast<std::size_t>(series.count - 1)];
}

void close_numbered_series(Series& series) {
  // A series of 48 values spans 1 to 48.
  series.first_time = 1.0f;
  series.last_time = static_cast<float>(series.count);
}

namespace {

// True where adding the location `key` would pass the limit of locations,
// counting those of the files the file is read among.
bool past_location_limit(FilePeaks& file, const std::string& key) {
  // A key already counted by the other files costs nothing. Any other key raises added_beyond_room
  // before it is added, even if the caller then throws. With room.count 9999, the first new key
  // gives 10000, which is within the limit; the second gives 10001, which is past it.
  const LocationRoom& room = file.room;
  if (room.counted != nullptr && room.counted->count(key) != 0) {
    return false;
  }
  ++file.added_beyond_room;
  return room.count + file.added_beyond_room > k_max_peaks;
}

}  // namespace

// A key already present returns its number without any limit check.
std::int32_t find_or_add_peak(HydrographStore& store, std::string_view name, std::string key,
                              const LimitTexts& limits) {
  FilePeaks& file = store.peaks;
  auto found = file.index.find(key);
  if (found != file.index.end()) {
    return found->second;
  }
  const bool beyond_limit = past_location_limit(file, key);
  if (!limits.bounded) {
    // Once any unbounded input adds a location, storm_fits_locations treats the file as always
    // fitting.
    file.locations_bounded = false;
  } else if (beyond_limit) {
    if (file.room.decided_later) {
      // Here the caller decides what happens when the limit is passed, so no LimitError is raised.
      throw PastLocationLimit{};
    }
    limit_exceeded(k_max_peaks, limits.peaks);
  }
  file.locations.emplace_back(name.substr(0, 100));
  file.first_storm.push_back(file.storm);
  // The location's number is the file.count() taken after it is appended, stored under its key.
  file.index.emplace(key, file.count());
  file.keys.push_back(std::move(key));
  return file.count();
}

bool has_room_for_locations(const FilePeaks& file, std::int32_t more) {
  // For example, with room.count 9990, 5 added and 5 more, the total is 10000, which still fits.
  return file.room.count + file.added_beyond_room + more <= k_max_peaks;
}

namespace {

// Whether the file holds `key` already or the files it is read among count it.
bool counted_already(const FilePeaks& file, const std::string& key) {
  return file.index.count(key) != 0 ||
         (file.room.counted != nullptr && file.room.counted->count(key) != 0);
}

}  // namespace

bool storm_fits_locations(const FilePeaks& file, const FilePeaks& part) {
  if (!part.locations_bounded) {
    return true;
  }
  std::int32_t added = 0;
  // Only keys that neither this file nor the other files hold are counted, which matches what
  // past_location_limit would count one by one.
  for (const std::string& key : part.keys) {
    added += counted_already(file, key) ? 0 : 1;
  }
  return has_room_for_locations(file, added);
}

void join_storm_peaks(FilePeaks& file, const FilePeaks& part) {
  // file_k maps each location position in part to that location's number in the file.
  std::vector<std::int32_t> file_k(part.keys.size());
  for (std::size_t kp = 0; kp < part.keys.size(); ++kp) {
    const std::string& key = part.keys[kp];
    if (auto found = file.index.find(key); found != file.index.end()) {
      file_k[kp] = found->second;
      continue;
    }
    // There is no limit check here, and the count is raised the same way past_location_limit
    // raises it.
    file.added_beyond_room += counted_already(file, key) ? 0 : 1;
    file.locations.push_back(part.locations[kp]);
    file.first_storm.push_back(file.storm);
    file.index.emplace(key, file.count());
    file.keys.push_back(key);
    file_k[kp] = file.count();
  }
  if (!part.locations_bounded) {
    file.locations_bounded = false;
  }
  note_flow_units(file.flow_units, part.flow_units);
  if (part.storms.empty()) {
    return;
  }
  // Offers come from part's first storm, indexed by part's location position.
  const std::vector<OfferedPeak>& offers = part.storms.front();
  for (std::size_t kp = 0; kp < offers.size(); ++kp) {
    // Only what the storm named: a gap left unnamed stays as it was.
    if (offers[kp].held) {
      offered_peak(file, file_k[kp]) = offers[kp];
    }
  }
}

void note_flow_units(HydrographStore& store, std::string_view units) {
  note_flow_units(store.peaks.flow_units, units);
}

}  // namespace flowpack
