/*
 * Keeps one file's peak offers for each storm and location, and replays them onto summary cells.
 * Readers take an entry from offered_peak for the current storm and feed it values through
 * note_offer. replay_offer, lone_file_peak and own_peak read those entries back into PeakCells.
 */
#include "store/file_peaks.h"

namespace flowpack {

void note_flow_units(FlowUnits& noted, std::string_view units) {
  // The first statement is kept; a different later one clears units and sets differ, which no
  // later statement undoes ("m3/s" then "ML/d").
  if (noted.units.empty() && !noted.differ) {
    noted.units = std::string(units);
  } else if (units != noted.units) {
    noted.units.clear();
    noted.differ = true;
  }
}

void note_flow_units(FlowUnits& noted, const FlowUnits& other) {
  if (other.differ) {
    noted.units.clear();
    noted.differ = true;
  } else if (!other.units.empty()) {
    note_flow_units(noted, other.units);
  }
}

void clear_file_peaks(FilePeaks& file) {
  file.locations.clear();
  file.keys.clear();
  file.first_storm.clear();
  file.index.clear();
  file.storms.clear();
  file.storm = 1;
  file.flow_units = FlowUnits{};
  file.locations_bounded = true;
  file.added_beyond_room = 0;
}

OfferedPeak& offered_peak(FilePeaks& file, std::int32_t k) {
  // Storm and location numbers are 1-based, and growing pads with unheld entries: storm 2, k 5 on
  // an empty file gives storms[1] five entries, of which only the fifth is held.
  const auto s = static_cast<std::size_t>(file.storm - 1);
  if (file.storms.size() <= s) {
    file.storms.resize(s + 1);
  }
  std::vector<OfferedPeak>& storm = file.storms[s];
  if (storm.size() < static_cast<std::size_t>(k)) {
    storm.resize(static_cast<std::size_t>(k));
  }
  OfferedPeak& offer = storm[static_cast<std::size_t>(k - 1)];
  offer.held = true;
  return offer;
}

const OfferedPeak* offered_in(const FilePeaks& file, std::int32_t s, std::int32_t k) {
  // A zero s or k wraps to the largest size_t and fails the bounds check, giving null.
  const auto si = static_cast<std::size_t>(s - 1);
  const auto ki = static_cast<std::size_t>(k - 1);
  if (si >= file.storms.size() || ki >= file.storms[si].size() || !file.storms[si][ki].held) {
    return nullptr;
  }
  return &file.storms[si][ki];
}

void note_offer(OfferedPeak& offer, float value) {
  if (!offer.has_own) {
    offer.has_own = true;
    offer.own_first = value;
  }
  // A comparison with not-a-number is false, so it never becomes the largest.
  if (value == value && (!offer.has_largest || value > offer.largest)) {
    offer.largest = value;
    offer.has_largest = true;
  }
}

void note_offers(OfferedPeak& offer, std::span<const float> values) {
  for (const float value : values) {
    note_offer(offer, value);
  }
}

void replay_offer(PeakCell& cell, const OfferedPeak& offer, bool location_new, std::int32_t file) {
  cell.held = true;
  if (!offer.offered) {
    return;
  }
  if (offer.whole_series ? location_new : cell.file == 0) {
    cell.peak = offer.first;
    cell.file = file;
  }
  // For a cell at 3.0 from file 1 and a single-value offer with first 2.0 and largest 5.0, the
  // first is skipped and 5.0 from this file replaces 3.0; a not-a-number peak taken as first is
  // never replaced.
  if (offer.has_largest && offer.largest > cell.peak) {
    cell.peak = offer.largest;
    cell.file = file;
  }
}

PeakCell own_peak(const OfferedPeak& offer, std::int32_t file) {
  PeakCell cell;
  if (!offer.has_own) {
    return cell;
  }
  // A first value that is not a number stays: nothing compares larger.
  cell.peak =
      offer.has_largest && offer.largest > offer.own_first ? offer.largest : offer.own_first;
  cell.file = file;
  return cell;
}

PeakCell lone_file_peak(const FilePeaks& file, std::int32_t s, std::int32_t k,
                        std::int32_t file_number) {
  PeakCell cell;
  if (const OfferedPeak* offer = offered_in(file, s, k)) {
    // The location counts as new where s is the storm it first appeared in; k must lie within the
    // file's locations.
    replay_offer(cell, *offer, file.first_storm[static_cast<std::size_t>(k - 1)] == s, file_number);
  }
  return cell;
}

}  // namespace flowpack
