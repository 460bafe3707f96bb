#pragma once
// The parts of a design storm's name. A study names every run after its
// probability, duration and temporal pattern ("Q1p_60m_TP03_Meta",
// "aep1_du2hourtp4", "1%AEP_90min_TP07", "100yrARI_5min_TP01"); the name is
// the one place every model's results carry them.
//
// The duration is read as in storm_duration.h. The pattern is "TP", "tp" or
// "Tp", or "pattern"/"pat" in any case, then digits, with an optional "_" or
// "-" between. What is left once those two are taken out is the storm's
// group key: storms whose keys are the same are the runs of one design
// event, and only they are compared with each other.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/storm_duration.h"

namespace flowpack {

struct PatternToken {
  std::size_t length = 0;  // 0: no pattern token here
  long number = 0;
};

// The pattern token that starts at `from`.
PatternToken pattern_at(std::string_view name, std::size_t from);

struct StormName {
  StormDuration duration;
  std::optional<long> pattern;  // the first pattern number in the name
  std::string key;
};

// The name's duration, pattern and group key. The key is the name without
// the duration (with a "du" before its number) and the pattern; runs of
// "_", "-" and blanks left behind are made one, and none is kept at either
// end: "Q1p_60m_TP03_Meta" has the key "Q1p_Meta", "aep1_du2hourtp4" the key
// "aep1".
StormName storm_name_parts(std::string_view name, bool plain_number_is_minutes);

// The annual exceedance probability, in percent, a group key states plainly:
// a number followed by "%", "pc", "pct" or a last "p" ("1%", "0p5pc",
// "Q1p"), or after "AEP" ("aep1", "AEP_0.5"); exceedances per year, "2EY"
// (AEP = 1 - e^-EY); a return period, "1in100", "1_in_100", "100y", "100yr",
// "100year", "100yrARI" or "ARI100" (AEP = 1 / years). Nothing else, "Q100"
// included; nothing either when the key states two different ones.
std::optional<double> aep_percent_in(std::string_view key);

// The key with the probability it states made one "#": keys that are the
// same so are one series of design events at different AEPs ("Q1p_Meta"
// and "Q5p_Meta" give "Q#_Meta"; "Q1p_CC_Meta" another series). A key that
// states none is itself.
std::string key_without_aep(std::string_view key);

// A number in its shortest decimal form that reads back the same: 0.5, 1,
// 63.21205588285577.
std::string shortest_text(double value);

}  // namespace flowpack
