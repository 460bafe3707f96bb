#pragma once
// Names of the files a run writes beyond each file's own outputs, and the
// register that keeps one run from writing a name twice.
//
// An argument whose last component holds '*' or '?' is a pattern: its group
// summary is named from the pattern with "_peak_Q_" in place of the first
// wildcard ("Q100*.out" -> "Q100_peak_Q_.out.csv"). Every other wildcard
// character of a name becomes '_': Windows cannot create such a file and
// every shell would expand its name.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace flowpack {

// The name with every '*' and '?' of its last component replaced by '_'.
std::string without_wildcards(std::string_view name);

// True when the argument's last component holds '*' or '?'.
bool is_pattern(std::string_view argument);

// The file beside input argument `argument`'s results, `tag` being "_peak_Q"
// (the summary) or "_critical": peak_base_name + tag + ".csv" for a single
// file, or the pattern with tag + "_" in place of its first wildcard.
std::string argument_file_name(std::string_view argument, std::string_view peak_base_name,
                               std::string_view tag);

// The file beside a multi-storm file's outputs: "Q100.tot" with "_peak_Q"
// gives "Q100_peak_Q.tot.csv".
std::string storm_file_name(std::string_view file_name, std::string_view tag);

// The outputs written so far in the run, by output_key, each with the input
// it was written from.
struct WrittenOutputs {
  std::unordered_map<std::string, std::string> input_of;
};

// The file a name leads to, in a form equal for equal files: absolute,
// normalised, and in one letter case where the system ignores it.
std::string output_key(std::string_view name);

struct Collision {
  std::string output;         // the name asked for now
  std::string earlier_input;  // what it was written from before
};

// Records `names` as written from `input`, unless one of them was written
// earlier in the run: then nothing is recorded and the first such name is
// returned with its earlier input.
std::optional<Collision> claim_outputs(WrittenOutputs& written,
                                       const std::vector<std::string>& names,
                                       std::string_view input);

}  // namespace flowpack
