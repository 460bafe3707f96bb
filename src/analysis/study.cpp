#include "analysis/study.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "analysis/aep_text.h"
#include "analysis/study_checks.h"
#include "analysis/storm_duration.h"
#include "analysis/storm_name.h"
#include "support/text.h"

namespace flowpack {

namespace {

struct Group {
  std::string key;                   // with a multi-storm file's name before the storms' own key
  std::vector<std::size_t> members;  // indexes into the storms, in the order met
  std::vector<StormName> parts;      // of each member
};

std::string full_key(const StudySource& source, const std::string& key) {
  if (source.file_key.empty()) {
    return key;
  }
  return key.empty() ? source.file_key : source.file_key + "_" + key;
}

void add_check(StudyAnalysis& analysis, StudyCheckKind kind, std::string message,
               std::string group = {}) {
  analysis.checks.push_back(StudyCheck{kind, std::move(message), std::move(group)});
}

// A storm whose name gives no duration, or two, is a check; false then.
bool duration_read(const std::string& name, const StormDuration& duration,
                   StudyAnalysis& analysis) {
  switch (duration.found) {
    case StormDuration::Found::none:
      add_check(analysis, StudyCheckKind::no_duration,
                "No storm duration (such as 60m, 2h or 4p5h) in the name of storm: " + name);
      return false;
    case StormDuration::Found::several:
      add_check(analysis, StudyCheckKind::two_durations,
                "Two different storm durations (" + minutes_text(duration.minutes) + " and " +
                    minutes_text(duration.other) + " min) in the name of storm: " + name);
      return false;
    case StormDuration::Found::one:
      break;
  }
  return true;
}

// A source with a storm whose duration cannot be told gives no table at
// all: its storms cannot be put into groups one can trust. Marks them.
std::vector<bool> sources_left_out(const StudyInput& input, const std::vector<StormName>& parts,
                                   StudyAnalysis& analysis) {
  std::vector<bool> left_out(input.sources.size(), false);
  for (std::size_t o = 0; o < input.sources.size(); ++o) {
    for (std::size_t s = 0; s < input.storms.size(); ++s) {
      if (input.storms[s].source != o) {
        continue;
      }
      const bool unreadable = input.storms[s].simulations_left_out
                                  ? parts[s].duration.found != StormDuration::Found::one
                                  : !duration_read(input.storms[s].name, parts[s].duration, analysis);
      if (unreadable) {
        left_out[o] = true;
        analysis.unreadable_storms.push_back(input.storms[s].name);
      }
    }
    if (left_out[o] && !input.sources[o].table_name.empty()) {
      add_check(analysis, StudyCheckKind::source_left_out,
                "Critical duration table not written: " + input.sources[o].table_name);
    }
  }
  return left_out;
}

// Groups in order of their first storm, of the storms whose source is not
// `left_out`. Storms of different multi-storm files never meet, even under
// the same key.
std::vector<Group> group_storms(const StudyInput& input, std::vector<StormName>& parts,
                                const std::vector<bool>& left_out) {
  std::vector<Group> groups;
  std::map<std::pair<std::size_t, std::string>, std::size_t> index;
  for (std::size_t s = 0; s < input.storms.size(); ++s) {
    const StudyStorm& storm = input.storms[s];
    if (left_out[storm.source]) {
      continue;
    }
    const StudySource& source = input.sources[storm.source];
    std::string key = full_key(source, parts[s].key);
    const std::size_t file = source.file_key.empty() ? input.sources.size() : storm.source;
    auto [at, added] = index.try_emplace({file, key}, groups.size());
    if (added) {
      groups.push_back(Group{key, {}, {}});
    }
    groups[at->second].members.push_back(s);
    groups[at->second].parts.push_back(std::move(parts[s]));
  }
  return groups;
}

// The source whose storms are exactly the group's, if there is one.
std::optional<std::size_t> sole_source(const StudyInput& input, const Group& group) {
  const std::size_t source = input.storms[group.members.front()].source;
  std::size_t of_source = 0;
  for (const StudyStorm& storm : input.storms) {
    of_source += storm.source == source ? 1 : 0;
  }
  for (std::size_t s : group.members) {
    if (input.storms[s].source != source) {
      return std::nullopt;
    }
  }
  return of_source == group.members.size() ? std::optional<std::size_t>(source) : std::nullopt;
}

// Names compare as a file system that ignores letter case would.
std::string name_key(std::string_view name) {
  return lowercase(name);
}

std::string unique_name(std::string name, std::set<std::string>& used) {
  if (used.insert(name_key(name)).second) {
    return name;
  }
  const std::size_t cut = name.rfind("_critical");
  for (int n = 2;; ++n) {
    std::string other = name.substr(0, cut) + "_" + std::to_string(n) + name.substr(cut);
    if (used.insert(name_key(other)).second) {
      return other;
    }
  }
}

// Each group's table name: a group that is exactly one source's storms keeps
// the name the source has always given it, and those names are taken
// first; a group named after its key gives way with a number where another
// table has the name.
std::vector<GroupTable> table_names(const StudyInput& input, const std::vector<Group>& groups) {
  std::vector<GroupTable> tables(groups.size());
  std::set<std::string> used;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    tables[g].sole_source = sole_source(input, groups[g]);
    if (tables[g].sole_source) {
      tables[g].table_name = input.sources[*tables[g].sole_source].table_name;
      used.insert(name_key(tables[g].table_name));
    }
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!tables[g].sole_source) {
      const StudySource& first = input.sources[input.storms[groups[g].members.front()].source];
      tables[g].table_name = unique_name(group_table_name(groups[g].key, first.extension), used);
    }
  }
  return tables;
}

// The group's storms, taken out of the input's, and their critical
// durations at every location.
// `lost_keys` holds the group key of each lost storm, read once.
StudyGroup take_group(StudyInput& input, Group& group, const std::string& table_name,
                      const std::vector<std::string>& lost_keys) {
  StudyGroup study;
  // Lost storms are files of their own: they join groups of such files only.
  if (input.sources[input.storms[group.members.front()].source].file_key.empty()) {
    for (std::size_t l = 0; l < input.lost.size(); ++l) {
      if (lost_keys[l] == group.key) {
        study.lost_files.push_back(input.lost[l].file);
      }
    }
  }
  study.name = group.key.empty() ? table_name : group.key;
  study.aep_percent = aep_percent_in(group.key);
  auto hydrographs = std::make_shared<std::vector<std::vector<LocationLine>>>();
  for (std::size_t m = 0; m < group.members.size(); ++m) {
    StudyStorm& storm = input.storms[group.members[m]];
    hydrographs->push_back(std::move(storm.hydrographs));
    study.storms.push_back(
        Storm{storm.name, group.parts[m].duration.minutes, std::move(storm.peaks)});
    study.storm_files.push_back(std::move(storm.outputs));
    study.files.push_back(storm.file);
    study.patterns.push_back(group.parts[m].pattern);
  }
  study.hydrographs = std::move(hydrographs);
  study.results = critical_of_group(study.storms,
                                    static_cast<std::int32_t>(input.locations.size()),
                                    input.statistic);
  return study;
}

// The locations a group's table lists, and its rows: those its storms
// hold, in the study's order. A location that only other groups' storms
// hold is not the group's, so it gets no row.
void fill_table(const StudyInput& input, const StudyGroup& study, GroupTable& table) {
  for (std::size_t k = 0; k < study.results.size(); ++k) {
    const bool held = std::any_of(study.storms.begin(), study.storms.end(), [k](const Storm& s) {
      return k < s.peaks.size() && s.peaks[k].file != 0;
    });
    if (held) {
      table.table_locations.push_back(k);
    }
  }
  // Only the results are picked out: the storms' peaks are not copied.
  std::vector<LocationCritical> results;
  results.reserve(table.table_locations.size());
  for (std::size_t k : table.table_locations) {
    results.push_back(study.results[k]);
  }
  table.table =
      critical_rows(table_ids(table, input.locations), study.storms, results, input.statistic);
}

}  // namespace

bool names_check(StudyCheckKind kind) {
  return kind == StudyCheckKind::no_duration || kind == StudyCheckKind::two_durations ||
         kind == StudyCheckKind::source_left_out;
}

bool fails_study(StudyCheckKind kind) {
  return kind != StudyCheckKind::duration_edge && kind != StudyCheckKind::falling_figure &&
         kind != StudyCheckKind::no_aep;
}

std::string group_table_name(std::string_view key, std::string_view extension) {
  std::string name(key.empty() ? std::string_view("storms") : key);
  for (char& c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || std::string_view("*?<>:\"/\\|").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  return name + "_critical" + std::string(extension) + ".csv";
}

StudyGroup table_group(const StudyGroup& group, const GroupTable& table) {
  StudyGroup own;
  own.name = group.name;
  own.aep_percent = group.aep_percent;
  own.storms = group.storms;
  own.storm_files = group.storm_files;
  own.files = group.files;
  own.patterns = group.patterns;
  own.hydrographs = group.hydrographs;
  for (std::size_t k : table.table_locations) {
    own.results.push_back(group.results[k]);
  }
  return own;
}

std::vector<std::string> table_ids(const GroupTable& table,
                                   const std::vector<std::string>& locations) {
  std::vector<std::string> ids;
  for (std::size_t k : table.table_locations) {
    ids.push_back(k < locations.size() ? locations[k] : std::string());
  }
  return ids;
}

StudyAnalysis analyse_study(StudyInput input) {
  StudyAnalysis analysis;
  std::vector<StormName> parts;
  for (const StudyStorm& storm : input.storms) {
    parts.push_back(storm_name_parts(storm.name_read, input.plain_number_is_minutes));
  }
  std::vector<std::string> lost_keys;
  for (const LostStudyStorm& storm : input.lost) {
    lost_keys.push_back(storm_name_parts(storm.name_read, input.plain_number_is_minutes).key);
  }
  const std::vector<bool> left_out = sources_left_out(input, parts, analysis);
  std::vector<Group> groups = group_storms(input, parts, left_out);
  analysis.tables = table_names(input, groups);
  std::vector<std::vector<StormName>> group_parts;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    analysis.groups.push_back(
        take_group(input, groups[g], analysis.tables[g].table_name, lost_keys));
    fill_table(input, analysis.groups.back(), analysis.tables[g]);
    group_parts.push_back(std::move(groups[g].parts));
  }
  analysis.order = study_order(analysis.groups);
  add_group_checks(analysis, input.locations, group_parts);
  if (!input.lost.empty()) {
    add_lost_storms(analysis, input);
  }
  if (analysis.groups.size() >= 2) {
    add_study_checks(analysis, input.locations, input.statistic);
  }
  return analysis;
}

}  // namespace flowpack
