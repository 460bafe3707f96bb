#pragma once
// The duration of a storm, read from its name. Design storms are named after
// their duration ("Q100_720min_TP10", "du4p5hour", "60m"), so the name is
// the one place every model's results carry it.
//
// A duration is a number (digits, with an optional decimal point written "."
// or "p") followed directly by a unit: m, min, mins, minute(s), h, hr, hrs,
// hour(s), d, day(s), in any letter case. The number must not follow a
// digit and the unit must not be followed by a letter, so "100mm" (rainfall
// depth) and "tp03" (a pattern number) are not durations; a pattern number
// may follow the unit directly ("du6hourtp3"). A number after a lone "."
// is a fraction: ".5h" is half an hour, never 5 hours.

#include <string>
#include <string_view>

namespace flowpack {

struct StormDuration {
  enum class Found { none, one, several };
  Found found = Found::none;
  double minutes = 0.0;  // when one (or the first of several)
  double other = 0.0;    // a second, different duration when several
  // Where the first duration's text lies in the name: [begin, end), with a
  // leading "." of a fraction but not a "du" before the number.
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The duration a storm's name gives. With `plain_number_is_minutes`, a name
// that is nothing but a number counts as minutes (WBNM storm lines count in
// minutes: "60").
StormDuration duration_in_name(std::string_view name, bool plain_number_is_minutes);

// Minutes in their shortest decimal form: 7.5, 60, 4320.
std::string minutes_text(double minutes);

}  // namespace flowpack
