#include "driver/run_peaks.h"

#include <algorithm>
#include <iterator>

#include "store/hydrograph_store.h"

namespace flowpack {

namespace {

// The file's locations numbered in the run, new ones added in the file's
// order; false, adding none, where that would pass the limit.
bool number_in_run(RunPeaks& run, const FilePeaks& file, std::vector<std::int32_t>& run_k,
                   std::vector<bool>& is_new) {
  std::int32_t added = 0;
  for (const std::string& key : file.keys) {
    added += run.index.count(key) == 0 ? 1 : 0;
  }
  if (file.locations_bounded &&
      static_cast<std::int32_t>(run.locations.size()) + added > k_max_peaks) {
    return false;
  }
  run_k.resize(file.keys.size());
  is_new.resize(file.keys.size());
  for (std::size_t k = 0; k < file.keys.size(); ++k) {
    auto found = run.index.find(file.keys[k]);
    is_new[k] = found == run.index.end();
    if (is_new[k]) {
      run.locations.push_back(file.locations[k]);
      run_k[k] = static_cast<std::int32_t>(run.locations.size());
      run.index.emplace(file.keys[k], run_k[k]);
    } else {
      run_k[k] = found->second;
    }
  }
  return true;
}

PeakCell& cell_at(std::vector<PeakCell>& column, std::int32_t k) {
  if (column.size() < static_cast<std::size_t>(k)) {
    column.resize(static_cast<std::size_t>(k));
  }
  return column[static_cast<std::size_t>(k - 1)];
}

// Storm s's offers replayed onto `column`: a location is new to the column's
// summary only in the storm it first appeared in, and only if new to the run.
void replay_storm(std::vector<PeakCell>& column, const FilePeaks& file, std::int32_t s,
                  const std::vector<std::int32_t>& run_k, const std::vector<bool>& is_new,
                  std::int32_t file_number) {
  if (static_cast<std::size_t>(s) > file.storms.size()) {
    return;
  }
  const std::vector<OfferedPeak>& offers = file.storms[static_cast<std::size_t>(s - 1)];
  for (std::size_t k = 0; k < offers.size(); ++k) {
    if (offers[k].held) {
      replay_offer(cell_at(column, run_k[k]), offers[k], is_new[k] && file.first_storm[k] == s,
                   file_number);
    }
  }
}

// The file's own peaks (its one storm), by the run's numbers; a location
// without a value gets no cell of its own.
std::vector<PeakCell> own_peaks(const FilePeaks& file, const std::vector<std::int32_t>& run_k,
                                std::int32_t file_number) {
  std::vector<PeakCell> own;
  if (file.storms.empty()) {
    return own;
  }
  const std::vector<OfferedPeak>& offers = file.storms.front();
  for (std::size_t k = 0; k < offers.size(); ++k) {
    const PeakCell cell = own_peak(offers[k], file_number);
    if (cell.file != 0) {
      cell_at(own, run_k[k]) = cell;
    }
  }
  return own;
}

}  // namespace

LocationRoom room_in(const RunPeaks& run) {
  return LocationRoom{&run.index, static_cast<std::int32_t>(run.locations.size()), false};
}

bool merge_file_peaks(RunPeaks& run, const FilePeaks& file, std::int32_t argument,
                      std::int32_t file_number, bool events, FileColumns& columns) {
  std::vector<std::int32_t> run_k;
  std::vector<bool> is_new;
  if (!number_in_run(run, file, run_k, is_new)) {
    return false;
  }
  note_flow_units(run.flow_units, file.flow_units);
  columns.storms.clear();
  if (events) {
    columns.storms.resize(file.storms.size());
    for (std::size_t s = 0; s < file.storms.size(); ++s) {
      replay_storm(columns.storms[s], file, static_cast<std::int32_t>(s + 1), run_k, is_new,
                   file_number);
    }
    return true;
  }
  if (argument > 0) {
    const auto a = static_cast<std::size_t>(argument - 1);
    if (run.argument_columns.size() <= a) {
      run.argument_columns.resize(a + 1);
    }
    std::vector<PeakCell>& column = run.argument_columns[a];
    // Every location of the file is held in the column, offered or not.
    for (const std::int32_t k : run_k) {
      cell_at(column, k).held = true;
    }
    replay_storm(column, file, 1, run_k, is_new, file_number);
  }
  columns.storms.push_back(own_peaks(file, run_k, file_number));
  return true;
}

RunPeaksMark mark_run_peaks(const RunPeaks& run) {
  return RunPeaksMark{run.locations.size(), run.flow_units};
}

void return_to_mark(RunPeaks& run, const RunPeaksMark& mark) {
  // Locations are numbered from 1 in order of first appearance.
  for (auto at = run.index.begin(); at != run.index.end();) {
    at =
        static_cast<std::size_t>(at->second) > mark.locations ? run.index.erase(at) : std::next(at);
  }
  run.locations.resize(std::min(run.locations.size(), mark.locations));
  for (std::vector<PeakCell>& column : run.argument_columns) {
    if (column.size() > mark.locations) {
      column.resize(mark.locations);
    }
  }
  run.flow_units = mark.flow_units;
}

PeakTable argument_table(const RunPeaks& run) {
  return PeakTable{run.locations, run.argument_columns, run.file_parts};
}

PeakTable event_table(const RunPeaks& run, const std::vector<std::vector<PeakCell>>& events) {
  return PeakTable{run.locations, events, run.file_parts};
}

}  // namespace flowpack
