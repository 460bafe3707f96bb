#include "driver/critical_groups.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "analysis/aep_text.h"
#include "analysis/critical_duration.h"
#include "analysis/storm_duration.h"
#include "analysis/storm_name.h"
#include "analysis/study_page.h"
#include "analysis/study_table.h"
#include "analysis/table_csv.h"
#include "driver/critical_outputs.h"
#include "driver/study_workbook.h"
#include "support/console.h"
#include "support/platform.h"
#include "support/text.h"

namespace flowpack {

namespace {

constexpr std::string_view k_study_table = "flowpack_study.csv";
constexpr std::string_view k_study_page = "flowpack_study.html";
constexpr std::string_view k_peaks_table = "flowpack_peaks.csv";

struct Group {
  std::string key;                   // with a multi-storm file's name before the storms' own key
  std::vector<std::size_t> members;  // indexes into the run's storms, run order
  std::vector<StormName> parts;      // of each member
};

std::string full_key(const StormOrigin& origin, const std::string& key) {
  if (origin.file_key.empty()) {
    return key;
  }
  return key.empty() ? origin.file_key : origin.file_key + "_" + key;
}

// Groups in order of their first storm, of the storms whose origin is not
// `left_out`. Storms of different multi-storm files never meet, even under
// the same key.
std::vector<Group> group_storms(const CriticalRun& run, std::vector<StormName>& parts,
                                const std::vector<bool>& left_out) {
  std::vector<Group> groups;
  std::map<std::pair<std::size_t, std::string>, std::size_t> index;
  for (std::size_t s = 0; s < run.storms.size(); ++s) {
    const GatheredStorm& storm = run.storms[s];
    if (left_out[storm.origin]) {
      continue;
    }
    const StormOrigin& origin = run.origins[storm.origin];
    std::string key = full_key(origin, parts[s].key);
    const std::size_t file = origin.file_key.empty() ? run.origins.size() : storm.origin;
    auto [at, added] = index.try_emplace({file, key}, groups.size());
    if (added) {
      groups.push_back(Group{key, {}, {}});
    }
    groups[at->second].members.push_back(s);
    groups[at->second].parts.push_back(std::move(parts[s]));
  }
  return groups;
}

// The origin whose storms are exactly the group's, if there is one.
std::optional<std::size_t> sole_origin(const CriticalRun& run, const Group& group) {
  const std::size_t origin = run.storms[group.members.front()].origin;
  std::size_t of_origin = 0;
  for (const GatheredStorm& storm : run.storms) {
    of_origin += storm.origin == origin ? 1 : 0;
  }
  for (std::size_t s : group.members) {
    if (run.storms[s].origin != origin) {
      return std::nullopt;
    }
  }
  return of_origin == group.members.size() ? std::optional<std::size_t>(origin) : std::nullopt;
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

// A storm whose name gives no duration, or two, is warned; false then.
bool duration_read(const std::string& name, const StormDuration& duration) {
  switch (duration.found) {
    case StormDuration::Found::none:
      console_write(
          "\nWARNING - No storm duration (such as 60m, 2h or 4p5h) in the name of "
          "storm: " +
          name + "\n");
      return false;
    case StormDuration::Found::several:
      console_write("\nWARNING - Two different storm durations (" + minutes_text(duration.minutes) +
                    " and " + minutes_text(duration.other) + " min) in the name of storm: " + name +
                    "\n");
      return false;
    case StormDuration::Found::one:
      break;
  }
  return true;
}

// An origin with a storm whose duration cannot be told gives no table at
// all: its storms cannot be put into groups one can trust. Marks them.
std::vector<bool> origins_left_out(const CriticalRun& run, const std::vector<StormName>& parts) {
  std::vector<bool> left_out(run.origins.size(), false);
  for (std::size_t o = 0; o < run.origins.size(); ++o) {
    for (std::size_t s = 0; s < run.storms.size(); ++s) {
      if (run.storms[s].origin == o &&
          !duration_read(run.storms[s].column.name, parts[s].duration)) {
        left_out[o] = true;
      }
    }
    if (left_out[o]) {
      console_write(
          "\nWARNING - Critical duration table not written: " + run.origins[o].table_name + "\n");
    }
  }
  return left_out;
}

std::string storms_text(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " storm" : " storms");
}

// Each duration with another count of storms than the group's usual one:
// the count most durations have (on a tie the larger: a failed run is
// likelier than a duplicated one) is what the group was meant to hold.
bool counts_even(const std::string& label, const std::vector<Storm>& storms) {
  std::map<double, std::size_t> counts;
  for (const Storm& storm : storms) {
    ++counts[storm.minutes];
  }
  std::map<std::size_t, std::size_t> how_often;
  for (const auto& [minutes, count] : counts) {
    ++how_often[count];
  }
  std::size_t usual = 0;
  std::size_t most = 0;
  for (const auto& [count, often] : how_often) {
    if (often >= most) {
      usual = count;
      most = often;
    }
  }
  bool even = true;
  for (const auto& [minutes, count] : counts) {
    if (counts.size() > 1 && count != usual) {
      console_write("\nWARNING - Uneven ensemble in group " + label + ": " + minutes_text(minutes) +
                    " min has " + storms_text(count) + ", the group's other durations " +
                    std::to_string(usual) + "\n");
      even = false;
    }
  }
  return even;
}

// A duration and pattern run twice.
bool runs_once(const std::string& label, const std::vector<Storm>& storms,
               const std::vector<StormName>& parts) {
  bool once = true;
  std::map<std::pair<double, long>, std::size_t> runs;
  for (std::size_t s = 0; s < storms.size(); ++s) {
    if (!parts[s].pattern) {
      continue;
    }
    auto [at, added] = runs.try_emplace({storms[s].minutes, *parts[s].pattern}, s);
    if (!added) {
      console_write("\nWARNING - Same duration and pattern twice in group " + label + ": " +
                    minutes_text(storms[s].minutes) + " min, pattern " +
                    std::to_string(*parts[s].pattern) + ", storms " + storms[at->second].name +
                    " and " + storms[s].name + "\n");
      once = false;
    }
  }
  return once;
}

// A storm without a peak where the rest of its group has one.
bool peaks_complete(const std::string& label, const std::vector<Storm>& storms,
                    const std::vector<std::string>& ids) {
  std::vector<bool> somewhere;
  for (const Storm& storm : storms) {
    somewhere.resize(std::max(somewhere.size(), storm.peaks.size()), false);
    for (std::size_t k = 0; k < storm.peaks.size(); ++k) {
      somewhere[k] = somewhere[k] || storm.peaks[k].file != 0;
    }
  }
  const auto locations =
      static_cast<std::size_t>(std::count(somewhere.begin(), somewhere.end(), true));
  bool complete = true;
  for (const Storm& storm : storms) {
    std::size_t missing = 0;
    std::size_t first = 0;
    for (std::size_t k = 0; k < somewhere.size(); ++k) {
      if (somewhere[k] && (k >= storm.peaks.size() || storm.peaks[k].file == 0)) {
        first = missing == 0 ? k : first;
        ++missing;
      }
    }
    if (missing > 0) {
      console_write("\nWARNING - Missing peaks in group " + label + ", " +
                    minutes_text(storm.minutes) + " min: storm " + storm.name + " has no peak at " +
                    std::to_string(missing) + " of the group's " + std::to_string(locations) +
                    " locations, the first " +
                    std::string(rtrim(first < ids.size() ? ids[first] : std::string())) + "\n");
      complete = false;
    }
  }
  return complete;
}

// The checks of an ensemble that does not add up, each warned in turn.
// Returns false when anything was warned.
bool ensemble_adds_up(const std::string& label, const std::vector<Storm>& storms,
                      const std::vector<StormName>& parts, const std::vector<std::string>& ids) {
  const bool even = counts_even(label, storms);
  const bool once = runs_once(label, storms, parts);
  const bool complete = peaks_complete(label, storms, ids);
  return even && once && complete;
}

// The folder the study's storms were read from, as the first origin names
// it; the working folder's own name when it names none.
std::string storms_folder(const CriticalRun& run) {
  if (run.origins.empty()) {
    return {};
  }
  if (!run.origins.front().folder.empty()) {
    return run.origins.front().folder;
  }
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  const std::string folder = error ? std::string() : name_of(here.filename());
  return folder.empty() ? std::string("working folder") : folder;
}

bool one_per_duration(const std::vector<Storm>& storms) {
  std::vector<double> minutes;
  for (const Storm& storm : storms) {
    minutes.push_back(storm.minutes);
  }
  std::sort(minutes.begin(), minutes.end());
  return std::adjacent_find(minutes.begin(), minutes.end()) == minutes.end();
}

// Names, up to a screenful, then how many more.
std::string location_list(const std::vector<std::string>& names) {
  constexpr std::size_t k_shown = 20;
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < k_shown; ++i) {
    list += (i == 0 ? "" : ", ") + names[i];
  }
  if (names.size() > k_shown) {
    list += " and " + std::to_string(names.size() - k_shown) + " more";
  }
  return list;
}

std::string locations_text(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " location" : " locations");
}

// A critical duration at an edge of the durations run may not be the true
// one: guidance asks for durations beyond it to be run.
void warn_edges(const StudyGroup& study, const std::vector<std::string>& ids) {
  const std::vector<double> durations = group_durations(study.storms);
  for (DurationEdge edge : {DurationEdge::only, DurationEdge::shortest, DurationEdge::longest}) {
    std::vector<std::string> names;
    std::size_t found = 0;
    for (std::size_t k = 0; k < study.results.size() && k < ids.size(); ++k) {
      if (study.results[k].found) {
        ++found;
        if (edge_of(study.results[k], durations) == edge) {
          names.emplace_back(rtrim(ids[k]));
        }
      }
    }
    if (names.empty()) {
      continue;
    }
    const double minutes = edge == DurationEdge::longest ? durations.back() : durations.front();
    const std::string advice =
        edge == DurationEdge::only       ? "Run shorter and longer ones to test it."
        : edge == DurationEdge::shortest ? "A shorter duration may be critical: run shorter ones."
                                         : "A longer duration may be critical: run longer ones.";
    console_write("\nWARNING - Critical duration is the " + std::string(edge_text(edge)) +
                  " duration run in group " + study.name + " (" + minutes_text(minutes) +
                  " min) at " + std::to_string(names.size()) + " of " + locations_text(found) +
                  ": " + location_list(names) + ". " + advice + "\n");
  }
}

// A critical figure that falls from one AEP to the next rarer one of the same
// series, once per pair of groups with its locations.
void warn_falling(const std::vector<StudyGroup>& groups, const std::vector<std::string>& ids,
                  EnsembleStatistic statistic) {
  const std::vector<FallingFigure> falling = falling_figures(groups);
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (const FallingFigure& f : falling) {
    if (std::find(pairs.begin(), pairs.end(), std::pair{f.rarer, f.frequent}) == pairs.end()) {
      pairs.emplace_back(f.rarer, f.frequent);
    }
  }
  for (const auto& [rarer, frequent] : pairs) {
    std::vector<std::string> names;
    for (const FallingFigure& f : falling) {
      if (f.rarer == rarer && f.frequent == frequent) {
        names.emplace_back(rtrim(ids[f.location]));
      }
    }
    const StudyGroup& r = groups[rarer];
    const StudyGroup& q = groups[frequent];
    console_write("\nWARNING - Critical " + lowercase(statistic_name(statistic)) +
                  " falls as the AEP gets rarer: group " + r.name + " (" +
                  aep_text(r.aep_percent.value_or(0.0)) + "% AEP) is below " + q.name + " (" +
                  aep_text(q.aep_percent.value_or(0.0)) + "% AEP) at " +
                  locations_text(names.size()) + ": " + location_list(names) + "\n");
  }
}

// In a study, a group without an AEP cannot take its place among the others.
void warn_no_aep(const std::vector<StudyGroup>& groups) {
  for (const StudyGroup& group : groups) {
    if (!group.aep_percent) {
      console_write("\nWARNING - No AEP read from the names of group " + group.name +
                    ": it goes after the groups with one. Write the AEP as README.md's "
                    "\"AEPs in storm names\" shows, such as 1pc, 1%AEP, 0.5EY or 1in100\n");
    }
  }
}

// Claims a file of the whole study; false, with a WARNING, when the run
// wrote that name already.
bool study_file_free(WrittenOutputs& written, const std::string& name) {
  auto collision = claim_outputs(written, {name}, "the study");
  if (collision) {
    console_write("\nWARNING - " + name + " not written: it was already written in this run from " +
                  collision->earlier_input + "\n");
  }
  return !collision;
}

// The files of the whole study: with two groups or more the study table and
// page, then every peak in long form and, if asked for, the workbook. False
// when one of them was warned about.
bool write_study_outputs(const HydrographStore& store, const CriticalRun& run,
                         const std::vector<StudyGroup>& written,
                         std::vector<ResultTable> group_tables, StudyFiles& files,
                         WrittenOutputs& written_outputs) {
  if (written.empty()) {
    return true;
  }
  // The long form and the workbook are named like no input's output, yet a
  // run could still be asked to write them twice.
  const bool peaks_free = study_file_free(written_outputs, std::string(k_peaks_table));
  const bool workbook_free =
      run.workbook && study_file_free(written_outputs, std::string(k_study_workbook));
  bool all_well = peaks_free && (workbook_free || !run.workbook);
  if (written.size() >= 2) {
    files.beside = {std::string(k_study_table)};
    if (peaks_free) {
      files.beside.emplace_back(k_peaks_table);
    }
    if (workbook_free) {
      files.beside.emplace_back(k_study_workbook);
    }
    write_text_output(std::string(k_study_table),
                      study_table(store.peak_locations, written, run.statistic),
                      "\nStudy table written: ");
    write_text_output(std::string(k_study_page), study_page(store.peak_locations, written, files),
                      "\nStudy page written: ");
  }
  ResultTable peaks = peak_rows(store.peak_locations, written, store.flow_units);
  if (peaks_free) {
    write_table_output(std::string(k_peaks_table), peaks, "\nPeak table written: ");
  }
  if (workbook_free) {
    StudyWorkbookParts parts{store.peak_locations,
                             &written,
                             std::move(group_tables),
                             files.table_names,
                             std::string(k_study_table),
                             std::move(peaks),
                             std::string(k_peaks_table),
                             store.flow_units,
                             run.arguments,
                             run.statistic};
    all_well = write_study_workbook(std::string(k_study_workbook), std::move(parts)) && all_well;
  }
  return all_well;
}

}  // namespace

void gather_storms(CriticalRun& run, StormOrigin origin, std::vector<StormColumn> storms,
                   const std::vector<std::string>& names_read) {
  const std::size_t o = run.origins.size();
  run.origins.push_back(std::move(origin));
  for (std::size_t s = 0; s < storms.size(); ++s) {
    run.storms.push_back(GatheredStorm{std::move(storms[s]), names_read[s], o});
  }
}

std::string folder_part(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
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

namespace {

// The checks of every group written: ensembles that do not add up and a
// group of single storms among ensembles (false when any is warned), and
// critical durations at an edge of those run (warned only).
bool groups_add_up(const std::vector<StudyGroup>& written,
                   const std::vector<std::vector<StormName>>& written_parts,
                   const std::vector<std::string>& ids) {
  bool all_well = true;
  bool some_ensemble = false;
  for (const StudyGroup& study : written) {
    some_ensemble = some_ensemble || !one_per_duration(study.storms);
  }
  for (std::size_t w = 0; w < written.size(); ++w) {
    const StudyGroup& study = written[w];
    if (!ensemble_adds_up(study.name, study.storms, written_parts[w], ids)) {
      all_well = false;
    }
    if (some_ensemble && one_per_duration(study.storms)) {
      console_write("\nWARNING - One storm per duration in group " + study.name +
                    " while other groups have ensembles: is a wildcard too narrow?\n");
      all_well = false;
    }
    warn_edges(study, ids);
  }
  return all_well;
}

// Writes the table of `own` over the locations `ids` and its page, the
// study page of that one group; returns the rows the table was written from.
CriticalTable write_table_and_page(const HydrographStore& store, const StudyGroup& own,
                                   const std::vector<std::string>& ids,
                                   const std::string& table_name, const std::string& title,
                                   EnsembleStatistic statistic) {
  CriticalTable table = critical_rows(ids, own.storms, own.results, statistic);
  write_text_output(table_name, critical_table(table), "\nCritical duration table written: ");
  StudyFiles files{title, {table_name}, store.flow_units, statistic, {}};
  write_text_output(critical_page_name(table_name), study_page(ids, {own}, files),
                    "\nCritical duration page written: ");
  return table;
}

// The group's table and page list the locations its storms hold, in the
// run's order: a location only other groups' storms hold is not the group's.
CriticalTable write_group_outputs(const HydrographStore& store, const StudyGroup& study,
                                  const std::string& table_name, const std::string& title,
                                  EnsembleStatistic statistic) {
  std::vector<std::string> ids;
  StudyGroup own = study;
  own.results.clear();
  for (std::size_t k = 0; k < study.results.size(); ++k) {
    const bool held = std::any_of(study.storms.begin(), study.storms.end(), [k](const Storm& s) {
      return k < s.peaks.size() && s.peaks[k].file != 0;
    });
    if (held) {
      ids.push_back(store.peak_locations[k]);
      own.results.push_back(study.results[k]);
    }
  }
  return write_table_and_page(store, own, ids, table_name,
                              "Critical storm duration: " + title, statistic);
}

// The origin each group's storms all came from, where there is one; the
// names of those origins' tables are taken in `used` first, since names
// that stay as they always were go before a group named after its key,
// which gives way with a number where another file has the name.
std::vector<std::optional<std::size_t>> sole_origins(const CriticalRun& run,
                                                     const std::vector<Group>& groups,
                                                     std::set<std::string>& used) {
  std::vector<std::optional<std::size_t>> sole(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    sole[g] = sole_origin(run, groups[g]);
    if (sole[g]) {
      used.insert(name_key(run.origins[*sole[g]].table_name));
    }
  }
  return sole;
}

// The group's storms, taken out of the run's, and their critical durations.
StudyGroup take_group(CriticalRun& run, Group& group, const std::string& table_name,
                      std::int32_t locations) {
  StudyGroup study;
  study.name = group.key.empty() ? table_name : group.key;
  study.aep_percent = aep_percent_in(group.key);
  for (std::size_t m = 0; m < group.members.size(); ++m) {
    StormColumn& column = run.storms[group.members[m]].column;
    study.storms.push_back(
        Storm{column.name, group.parts[m].duration.minutes, std::move(column.peaks)});
    study.storm_files.push_back(std::move(column.outputs));
    study.files.push_back(column.file);
    study.patterns.push_back(group.parts[m].pattern);
  }
  study.results = critical_of_group(study.storms, locations, run.statistic);
  return study;
}

}  // namespace

bool write_run_critical(const HydrographStore& store, CriticalRun& run,
                        WrittenOutputs& written_outputs) {
  std::vector<StormName> parts;
  for (const GatheredStorm& storm : run.storms) {
    parts.push_back(storm_name_parts(storm.name_read, run.plain_number_is_minutes));
  }
  const std::vector<bool> left_out = origins_left_out(run, parts);
  bool all_well = std::find(left_out.begin(), left_out.end(), true) == left_out.end();
  std::vector<Group> groups = group_storms(run, parts, left_out);
  std::set<std::string> used;
  const std::vector<std::optional<std::size_t>> sole = sole_origins(run, groups, used);
  std::vector<StudyGroup> written;
  std::vector<CriticalTable> group_tables;
  std::vector<std::vector<StormName>> written_parts;
  StudyFiles files;
  const std::string folder = storms_folder(run);
  files.title = "Flood study: " + folder;
  files.units = store.flow_units;
  files.statistic = run.statistic;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    Group& group = groups[g];
    const StormOrigin& first_origin = run.origins[run.storms[group.members.front()].origin];
    std::string table_name =
        sole[g] ? run.origins[*sole[g]].table_name
                : unique_name(group_table_name(group.key, first_origin.extension), used);
    StudyGroup study = take_group(run, group, table_name, store.peak_count());
    // The rows the group's table was written from: any other writer of the
    // group's table reads these.
    // A group that is exactly one origin's storms is titled after the origin.
    const std::string title = (sole[g] ? run.origins[*sole[g]].title : study.name) + " (" +
                              folder + ")";
    group_tables.push_back(
        write_group_outputs(store, study, table_name, title, run.statistic));
    written.push_back(std::move(study));
    files.table_names.push_back(table_name);
    written_parts.push_back(std::move(group.parts));
  }
  if (!groups_add_up(written, written_parts, store.peak_locations)) {
    all_well = false;
  }
  if (written.size() >= 2) {
    warn_falling(written, store.peak_locations, run.statistic);
    warn_no_aep(written);
  }
  // The workbook's group sheets hold the cells the groups' tables were
  // written from.
  std::vector<ResultTable> sheets;
  if (run.workbook) {
    for (const CriticalTable& table : group_tables) {
      sheets.push_back(critical_sheet(table, store.flow_units));
    }
  }
  return write_study_outputs(store, run, written, std::move(sheets), files, written_outputs) &&
         all_well;
}

}  // namespace flowpack
