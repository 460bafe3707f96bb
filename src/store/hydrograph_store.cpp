#include "store/hydrograph_store.h"

#include <algorithm>
#include <iterator>

#include "support/errors.h"
#include "support/needs_main_thread.h"
#include "support/text.h"

namespace flowpack {

void limit_exceeded(std::int32_t limit, std::string_view what) {
  const std::string printed =
      "\nERROR - Exceeded maximum number of " + integer_text(limit) + std::string(what) + "\n";
  throw LimitError(message_of(printed), printed);
}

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

void finish_value_source(HydrographStore& store) {
  if (store.value_source) {
    store.value_source->finish(store);
    store.value_source.reset();
  }
}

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

void append_value(HydrographStore& store, Series& series, float value, const LimitTexts& limits) {
  (void)store;
  if (series.count >= k_max_values) {
    limit_exceeded(k_max_values, limits.values);
  }
  ++series.count;
  series.set_value(series.count, value);
}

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

ValueSlots append_values(Series& series, std::int32_t count, bool timed, const LimitTexts& limits) {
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
  ValueSlots slots{{series.values.data() + start, static_cast<std::size_t>(count)}, {}};
  if (timed) {
    series.hours.resize(end);
    std::fill(series.hours.begin() + static_cast<std::ptrdiff_t>(start), series.hours.end(), 0.0f);
    slots.hours = {series.hours.data() + start, static_cast<std::size_t>(count)};
  }
  return slots;
}

void close_series(HydrographStore& store, Series& series) {
  if (series.count < 1) {
    return;
  }
  series.first_time = store.read_times[0];
  series.last_time = store.read_times[static_cast<std::size_t>(series.count - 1)];
}

void close_numbered_series(Series& series) {
  series.first_time = 1.0f;
  series.last_time = static_cast<float>(series.count);
}

std::int32_t find_or_add_peak(HydrographStore& store, std::string_view name, std::string key,
                              const LimitTexts& limits) {
  auto found = store.peak_location_index.find(key);
  if (found != store.peak_location_index.end()) {
    return found->second;
  }
  if (!limits.bounded) {
    store.locations_bounded = false;
  } else if (store.peak_count() >= k_max_peaks) {
    if (store.merged_later) {
      throw NeedsMainThread{};
    }
    limit_exceeded(k_max_peaks, limits.peaks);
  }
  store.peak_locations.emplace_back(name.substr(0, 100));
  store.peak_location_index.emplace(std::move(key), store.peak_count());
  return store.peak_count();
}

PeakCell& peak_cell(HydrographStore& store, std::int32_t k) {
  auto& columns = store.multi_event ? store.event_peaks : store.argument_peaks;
  auto c = static_cast<std::size_t>((store.multi_event ? store.current_event : store.current_arg) - 1);
  if (columns.size() <= c) {
    columns.resize(c + 1);
  }
  auto& column = columns[c];
  if (column.size() < static_cast<std::size_t>(k)) {
    column.resize(static_cast<std::size_t>(k));
  }
  PeakCell& cell = column[static_cast<std::size_t>(k - 1)];
  cell.held = true;
  return cell;
}

PeakCell* file_peak_cell(HydrographStore& store, std::int32_t k) {
  if (!store.keep_file_peaks || store.multi_event) {
    return nullptr;
  }
  if (store.file_peaks.size() < static_cast<std::size_t>(k)) {
    store.file_peaks.resize(static_cast<std::size_t>(k));
  }
  return &store.file_peaks[static_cast<std::size_t>(k - 1)];
}

void offer_peak(PeakCell& cell, float value, std::int32_t file) {
  if (cell.file == 0 || value > cell.peak) {
    cell.peak = value;
    cell.file = file;
  }
}

PeakOffers* peak_offers_of(HydrographStore& store, std::int32_t k) {
  if (!store.merged_later) {
    return nullptr;
  }
  if (store.peak_offers.size() < static_cast<std::size_t>(k)) {
    store.peak_offers.resize(static_cast<std::size_t>(k));
  }
  return &store.peak_offers[static_cast<std::size_t>(k - 1)];
}

void note_offer(PeakOffers& offers, float value) {
  // A comparison with not-a-number is false, so it never becomes the largest.
  if (value == value && (!offers.has_largest || value > offers.largest)) {
    offers.largest = value;
    offers.has_largest = true;
  }
}

bool merge_file_peaks(HydrographStore& run, const HydrographStore& file,
                      std::vector<PeakCell>& file_peaks) {
  std::vector<const std::string*> keys(file.peak_locations.size());
  for (const auto& [key, k] : file.peak_location_index) {
    keys[static_cast<std::size_t>(k - 1)] = &key;
  }
  std::int32_t added = 0;
  for (const std::string* key : keys) {
    added += run.peak_location_index.count(*key) == 0 ? 1 : 0;
  }
  if (file.locations_bounded && run.peak_count() + added > k_max_peaks) {
    return false;
  }
  std::vector<std::int32_t> run_k(keys.size());
  std::vector<bool> is_new(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    auto found = run.peak_location_index.find(*keys[k]);
    is_new[k] = found == run.peak_location_index.end();
    if (is_new[k]) {
      run.peak_locations.push_back(file.peak_locations[k]);
      run.peak_location_index.emplace(*keys[k], run.peak_count());
      run_k[k] = run.peak_count();
    } else {
      run_k[k] = found->second;
    }
  }
  // Every location of the file is held in the current column, offered or not,
  // as it would be had the file been converted in the run.
  for (const std::int32_t k : run_k) {
    peak_cell(run, k);
  }
  for (std::size_t k = 0; k < file.peak_offers.size(); ++k) {
    const PeakOffers& offers = file.peak_offers[k];
    if (!offers.offered) {
      continue;
    }
    PeakCell& cell = peak_cell(run, run_k[k]);
    // The first offer is taken whatever it is where a one-at-a-time run
    // would have taken it; after it only a larger value replaces.
    if (offers.whole_series ? is_new[k] : cell.file == 0) {
      cell.peak = offers.first;
      cell.file = file.file_count;
    }
    if (offers.has_largest && offers.largest > cell.peak) {
      cell.peak = offers.largest;
      cell.file = file.file_count;
    }
  }
  // A cell without a value reads as no cell at all.
  file_peaks.clear();
  for (std::size_t k = 0; k < file.file_peaks.size(); ++k) {
    if (file.file_peaks[k].file == 0) {
      continue;
    }
    const auto at = static_cast<std::size_t>(run_k[k]);
    if (file_peaks.size() < at) {
      file_peaks.resize(at);
    }
    file_peaks[at - 1] = file.file_peaks[k];
  }
  for (const std::string& units : file.units_stated) {
    note_flow_units(run, units);
  }
  return true;
}

PeakMark mark_peaks(const HydrographStore& store) {
  PeakMark mark;
  mark.locations = store.peak_locations.size();
  mark.flow_units = store.flow_units;
  mark.flow_units_differ = store.flow_units_differ;
  if (!store.multi_event && store.current_arg > 0) {
    mark.column = store.current_arg;
    const auto c = static_cast<std::size_t>(store.current_arg - 1);
    if (c < store.argument_peaks.size()) {
      mark.cells = store.argument_peaks[c];
    }
  }
  return mark;
}

void return_to_mark(HydrographStore& store, const PeakMark& mark) {
  if (store.peak_locations.size() > mark.locations) {
    // Locations are numbered from 1 in order of first appearance.
    for (auto at = store.peak_location_index.begin(); at != store.peak_location_index.end();) {
      at = static_cast<std::size_t>(at->second) > mark.locations
               ? store.peak_location_index.erase(at)
               : std::next(at);
    }
  }
  store.peak_locations.resize(mark.locations);
  if (mark.column > 0 && static_cast<std::size_t>(mark.column) <= store.argument_peaks.size()) {
    store.argument_peaks[static_cast<std::size_t>(mark.column - 1)] = mark.cells;
  }
  for (std::vector<PeakCell>& column : store.argument_peaks) {
    if (column.size() > mark.locations) {
      column.resize(mark.locations);
    }
  }
  store.event_peaks.clear();
  store.file_peaks.clear();
  store.flow_units = mark.flow_units;
  store.flow_units_differ = mark.flow_units_differ;
}

void note_flow_units(HydrographStore& store, std::string_view units) {
  if (store.merged_later) {
    store.units_stated.emplace_back(units);
  }
  if (store.flow_units.empty() && !store.flow_units_differ) {
    store.flow_units = std::string(units);
  } else if (units != store.flow_units) {
    store.flow_units.clear();
    store.flow_units_differ = true;
  }
}

}  // namespace flowpack
