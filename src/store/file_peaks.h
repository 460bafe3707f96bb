#pragma once
// One input file's peaks as its reader leaves them: the file's own
// locations, in order of first appearance, and for each storm of the file
// (the whole file, or each event of a multi-storm file) what every location
// was offered as its peak; and the flow units the file states. Nothing of
// other files: the run puts files together (the driver), a library caller
// takes one file alone.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace flowpack {

inline constexpr float k_no_data = -99999.0f;

// A location's peak in one column of a summary.
struct PeakCell {
  float peak = k_no_data;
  std::int32_t file = 0;  // number of the converted file that gave the peak; 0: no record yet
  // True once a file of the column holds the location, whether or not it gave
  // a value: a summary lists only the locations its own files hold.
  bool held = false;
};

// What one storm of a file offered one of its locations. The first offer
// is either a whole series (a location new to the summary's column then
// takes its first value whatever it is) or one value (a cell that no file
// has given a value yet takes it); every value after it replaces only a
// strictly smaller one, and a not-a-number never replaces.
struct OfferedPeak {
  bool held = false;  // the storm names the location, offered a value or not
  bool offered = false;
  bool whole_series = false;
  float first = 0.0f;
  // The first value offered at all, which the file's own peak starts from.
  bool has_own = false;
  float own_first = 0.0f;
  // The largest value offered that is a number, the first of equal ones.
  bool has_largest = false;
  float largest = 0.0f;
};

// The flow units inputs state ("m3/s" from WBNM's "Discharges in m3/s"),
// empty when none does; `differ` when two statements disagree, so that no
// page labels them with one.
struct FlowUnits {
  std::string units;
  bool differ = false;
};
void note_flow_units(FlowUnits& noted, std::string_view units);
// Notes what another set of inputs stated, as if each statement was noted.
void note_flow_units(FlowUnits& noted, const FlowUnits& other);

// Which locations a file may still add before the limit of locations
// (10000), where the file is read among others: those in `counted` are
// there already; `count` is how many there are. With `decided_later` the
// file is read apart (a worker thread) and whoever puts it with the others
// decides: a file whose own locations reach the limit then throws
// PastLocationLimit rather than the limit's error.
struct LocationRoom {
  const std::unordered_map<std::string, std::int32_t>* counted = nullptr;
  std::int32_t count = 0;
  bool decided_later = false;
};
struct PastLocationLimit {};

struct FilePeaks {
  // The file's locations (1-based k), their keys and the storm (1-based)
  // each first appeared in.
  std::vector<std::string> locations;
  std::vector<std::string> keys;
  std::vector<std::int32_t> first_storm;
  std::unordered_map<std::string, std::int32_t> index;  // key -> k
  // What each storm offered: storms[s-1][k-1].
  std::vector<std::vector<OfferedPeak>> storms;
  // The storm readers offer to now.
  std::int32_t storm = 1;
  FlowUnits flow_units;
  // False once an input bound by memory only (not by the tables' limits)
  // added locations: they never count against the limit.
  bool locations_bounded = true;
  LocationRoom room;
  // Locations the file added that `room.counted` does not hold.
  std::int32_t added_beyond_room = 0;

  std::int32_t count() const { return static_cast<std::int32_t>(locations.size()); }
};

// Forgets the previous file's peaks, keeping the room.
void clear_file_peaks(FilePeaks& file);

// The entry of location k in the current storm, marked as held there.
OfferedPeak& offered_peak(FilePeaks& file, std::int32_t k);
// What storm s offered location k; null where the storm does not name it.
const OfferedPeak* offered_in(const FilePeaks& file, std::int32_t s, std::int32_t k);

// Notes the offers of one value, or of every value of a series in turn.
void note_offer(OfferedPeak& offer, float value);
// The latter at one call a series rather than one a value: it runs over
// every value a file holds.
void note_offers(OfferedPeak& offer, std::span<const float> values);

// Puts what a storm offered onto a summary's cell, exactly as offering its
// values one at a time would have: `location_new` where the column's
// summary meets the location for the first time; `file` the file's number.
void replay_offer(PeakCell& cell, const OfferedPeak& offer, bool location_new, std::int32_t file);

// The file's own peak of what a storm offered: its first value, then any
// strictly larger one; a cell without a value (file 0) where none was.
PeakCell own_peak(const OfferedPeak& offer, std::int32_t file);

// Location k's peak in storm s, for the file taken alone as file `file`.
PeakCell lone_file_peak(const FilePeaks& file, std::int32_t s, std::int32_t k,
                        std::int32_t file_number = 1);

}  // namespace flowpack
