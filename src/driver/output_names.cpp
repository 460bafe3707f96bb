/*
 * Builds the names of a run's summary and per-storm files, and keeps the register of outputs
 * already written in the run. In each name, wildcard characters of the last component become '_'.
 * claim_outputs compares names by output_key, so two spellings of one file count as one output:
 * relative against absolute, or a different letter case on Windows. An input's names are recorded
 * only when none of them collides, so a refused input leaves the register as it was.
 */
#include "driver/output_names.h"

#include <filesystem>
#include <system_error>

#include "support/file_names.h"
#include "support/file_search.h"
#include "support/platform.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr std::string_view k_wildcards = "*?";

}  // namespace

std::string without_wildcards(std::string_view name) {
  std::string result(name);
  const std::size_t last = name.size() - split_folder(name).second.size();
  for (std::size_t i = last; i < result.size(); ++i) {
    if (k_wildcards.find(result[i]) != std::string_view::npos) {
      result[i] = '_';
    }
  }
  return result;
}

bool is_pattern(std::string_view argument) {
  return split_folder(rtrim(argument)).second.find_first_of(k_wildcards) != std::string_view::npos;
}

std::string argument_file_name(std::string_view argument, std::string_view peak_base_name,
                               std::string_view tag) {
  argument = rtrim(argument);
  // A wildcard in the folder part is no wildcard: that folder is searched as
  // written, and the summary goes into it.
  const std::size_t last = argument.size() - split_folder(argument).second.size();
  // Only the first wildcard takes the tag, and later ones become '_': "Q100*.out" with "_peak_Q"
  // gives "Q100" + "_peak_Q_" + ".out" + ".csv".
  const std::size_t first = argument.find_first_of(k_wildcards, last);
  if (first == std::string_view::npos) {
    // With no wildcard the argument names a single file, and the name comes from peak_base_name
    // instead.
    return without_wildcards(std::string(rtrim(peak_base_name)) + std::string(tag) + ".csv");
  }
  return std::string(rtrim(argument.substr(0, first))) + std::string(tag) + "_" +
         without_wildcards(rtrim(argument.substr(first + 1))) + ".csv";
}

std::string storm_file_name(std::string_view file_name, std::string_view tag) {
  return without_wildcards(path_without_extension(file_name) + std::string(tag) +
                           file_extension(file_name) + ".csv");
}

std::string output_key(std::string_view name) {
  std::error_code ignored;
  std::filesystem::path path = path_of(clean_path(name));
  // When absolute fails, `full` is empty, the error is ignored, and the cleaned path as given
  // becomes the key.
  std::filesystem::path full = std::filesystem::absolute(path, ignored);
  std::string key = name_of((full.empty() ? path : full).lexically_normal());
  // Windows ignores letter case, so keys there are lowercased to make "A.csv" and "a.csv" one
  // output.
  return k_windows ? lowercase(key) : key;
}

std::optional<Collision> claim_outputs(WrittenOutputs& written,
                                       const std::vector<std::string>& names,
                                       std::string_view input) {
  // Keys are gathered first and recorded only after every name has passed, so a collision claims
  // nothing for this input.
  std::vector<std::string> keys;
  for (const std::string& name : names) {
    // An empty name, such as an unused local output, claims nothing.
    if (name.empty()) {
      continue;
    }
    std::string key = output_key(name);
    auto earlier = written.input_of.find(key);
    if (earlier != written.input_of.end()) {
      return Collision{name, earlier->second};
    }
    keys.push_back(std::move(key));
  }
  for (std::string& key : keys) {
    written.input_of.emplace(std::move(key), std::string(input));
  }
  return std::nullopt;
}

}  // namespace flowpack
