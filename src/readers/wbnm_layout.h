#pragma once
// The marker lines of WBNM result files as current versions of the model
// write them, beside the plain layout the reader was first written for.
// Newer files run every design storm as a set of simulations (one per
// duration and temporal pattern), open each with a simulation marker, and
// end the markers inside it with the simulation's tag:
//
//   #####START_SIMULATION for DES16 storm ... with event ID of, ::1-1.00-60-1PTP(DES16)
//   #####START_HYDROGRAPHS_Sub01       ::1-1.00-60-1PTP(DES16)
//   #####END_HYDROGRAPHS_Sub01       ::1-1.00-60-1PTP(DES16)
//   ##### WBNM - START_PEAK_SUMMARY ##################### ::1-1.00-60-1PTP(DES16)
//
// A tag is storm-AEP(%)-duration(min)-pattern for ARR 2016 design storms
// ("1-1.00-60-1PTP(DES16)"), storm-ARI(years)-duration-pattern for ARR 1987
// ones ("1-100-5-1(DES87)"), and other words for recorded storms
// ("1-Historic-Historic-Historic(REC": the model cuts the bracket).
// Everything here works on one line of text.

#include <cstdint>
#include <string>
#include <string_view>

namespace flowpack {

// A marker line that opens a peak table: "#####START_PEAK_SUMMARY" anywhere
// in it (the plain layout), or START_PEAK_SUMMARY after the leading '#'s, with
// or without "WBNM - " between, as newer files write it.
bool is_peak_summary_marker(std::string_view line);

// "#####START_SIMULATION" (a marker line is assumed).
bool is_simulation_marker(std::string_view line);

// "#####END_HYDROGRAPHS_": the model closes every block it writes.
bool is_hydrograph_end_marker(std::string_view line);

// "#####START_META_FILE" and "#####END_META_FILE": the model opens a meta
// file with the first and ends it with the second, so a file that opens so
// and does not end so was cut short (a run that crashed or was stopped, a
// copy broken off).
bool is_meta_file_start(std::string_view line);
bool is_meta_file_end(std::string_view line);

// The storm number k of a "#####START_STORM#k" marker line, or 0 for any
// other line.
std::int32_t storm_marker_number(std::string_view line);

// A name as it stands before a storm's tag: the text up to the first "::",
// trailing blanks removed ("Sub01       ::1-1.00-60-1PTP(DES16)" gives
// "Sub01"). Leading blanks stay; a name without a tag is only right-trimmed.
std::string_view name_before_tag(std::string_view text);

// The tag of a marker line: the text after its first "::" without outer
// blanks; empty when there is none.
std::string_view tag_of(std::string_view line);

// Whether the tag names a design-storm kind whose parts flowpack reads into
// an event name (DES16, DES87).
bool is_design_tag(std::string_view tag);

// The event name of a design storm's tag, carrying the probability, the
// duration with its unit and the pattern, so that the critical-duration
// analysis can read them: "1-1.00-60-1PTP(DES16)" gives "1pcAEP_60min_TP01",
// "1-100-5-1(DES87)" gives "100yrARI_5min_TP01". Empty when the tag is no
// design tag or one of its parts does not read.
std::string design_event_name(std::string_view tag);

// Any tag made safe for a file name: letters, digits and '-' kept, '.'
// written 'p', every other run of characters one '_', none at either end
// ("1-Historic-Historic-Historic(REC" gives "1-Historic-Historic-Historic_REC").
std::string safe_tag_name(std::string_view tag);

}  // namespace flowpack
