/*
 * Maps the names -var takes to the variables a SWMM 5 results file records, and gives their units.
 * Fixed tables per kind hold each standard variable's code, unit and console wording, and a kind's
 * pollutants take the codes right after its table. swmm_gives_flow, swmm_output_tag and
 * swmm_summary_header work from the switches and tables alone. find_swmm_variable, swmm_names_held
 * and swmm_unit_text also need the layout read from a file: codes are looked up in its list for
 * the kind, and units follow its flow and pollutant unit codes.
 */
#include "readers/binary/swmm5_variables.h"

#include <algorithm>

#include "support/text.h"

namespace flowpack {

namespace {

// One variable a line, as the tables of the file's layout list them.
// clang-format off
constexpr SwmmVariable k_subcatchment[] = {
    {"rainfall", 0, SwmmUnit::rate, "rainfall"},
    {"snow", 1, SwmmUnit::snow_depth, "snow depth"},
    {"evaporation", 2, SwmmUnit::daily_rate, "evaporation loss"},
    {"infiltration", 3, SwmmUnit::rate, "infiltration loss"},
    {"runoff", 4, SwmmUnit::flow, "runoff"},
    {"gwflow", 5, SwmmUnit::flow, "groundwater flow"},
    {"gwelev", 6, SwmmUnit::length, "groundwater elevation"},
    {"moisture", 7, SwmmUnit::fraction, "soil moisture"},
};

constexpr SwmmVariable k_node[] = {
    {"depth", 0, SwmmUnit::length, "depth"},
    {"head", 1, SwmmUnit::length, "head"},
    {"volume", 2, SwmmUnit::volume, "volume"},
    {"lateral", 3, SwmmUnit::flow, "lateral inflow"},
    {"inflow", 4, SwmmUnit::flow, "total inflow"},
    {"flooding", 5, SwmmUnit::flow, "flooding"},
};

constexpr SwmmVariable k_link[] = {
    {"flow", 0, SwmmUnit::flow, "flow"},
    {"depth", 1, SwmmUnit::length, "depth"},
    {"velocity", 2, SwmmUnit::velocity, "velocity"},
    {"volume", 3, SwmmUnit::volume, "volume"},
    {"capacity", 4, SwmmUnit::fraction, "capacity"},
};

constexpr SwmmVariable k_system[] = {
    {"temperature", 0, SwmmUnit::temperature, "air temperature"},
    {"rainfall", 1, SwmmUnit::rate, "rainfall"},
    {"snow", 2, SwmmUnit::snow_depth, "snow depth"},
    {"losses", 3, SwmmUnit::rate, "evaporation and infiltration losses"},
    {"runoff", 4, SwmmUnit::flow, "runoff"},
    {"dwinflow", 5, SwmmUnit::flow, "dry weather inflow"},
    {"gwinflow", 6, SwmmUnit::flow, "groundwater inflow"},
    {"rdii", 7, SwmmUnit::flow, "RDII inflow"},
    {"directinflow", 8, SwmmUnit::flow, "direct inflow"},
    {"lateral", 9, SwmmUnit::flow, "total lateral inflow"},
    {"flooding", 10, SwmmUnit::flow, "flooding"},
    {"outflow", 11, SwmmUnit::flow, "outflow"},
    {"storage", 12, SwmmUnit::volume, "storage volume"},
    {"evaporation", 13, SwmmUnit::daily_rate, "evaporation"},
    {"pet", 14, SwmmUnit::daily_rate, "potential evapotranspiration"},
};

// clang-format on

// Code of the first pollutant's concentration in each kind's list; the
// pollutants follow in their order.
constexpr std::int32_t k_first_pollutant_code[] = {8, 6, 5};

// Compares names in any letter case and returns the table's own entry. Pollutant names and unknown
// names give nullptr.
const SwmmVariable* standard_variable(SwmmKind kind, std::string_view name) {
  for (const SwmmVariable& variable : swmm_variables(kind)) {
    if (same_text(variable.name, name)) {
      return &variable;
    }
  }
  return nullptr;
}

// Letters, digits, '-', '.' and '_' stay; anything else in a name that goes
// into a file name becomes '_'.
std::string file_name_part(std::string_view text) {
  // Lowercasing first keeps capital letters as letters. For example, "TSS" becomes "tss" and
  // "Total P" becomes "total_p".
  std::string part = lowercase(text);
  for (char& c : part) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
    if (!plain) {
      c = '_';
    }
  }
  return part;
}

bool us_units(const SwmmLayout& layout) {
  // Any other code, including one past the known six, gives the metric units below.
  return layout.flow_units >= 0 && layout.flow_units <= 2;  // CFS, GPM, MGD
}

}  // namespace

// The system kind, and any value not listed, falls through to the system table.
std::span<const SwmmVariable> swmm_variables(SwmmKind kind) {
  switch (kind) {
    case SwmmKind::subcatchment:
      return k_subcatchment;
    case SwmmKind::node:
      return k_node;
    case SwmmKind::link:
      return k_link;
    case SwmmKind::system:
      break;
  }
  return k_system;
}

SwmmKind swmm_kind(SwmmObjectKind objects) {
  switch (objects) {
    case SwmmObjectKind::links:
      return SwmmKind::link;
    case SwmmObjectKind::subcatchments:
      return SwmmKind::subcatchment;
    case SwmmObjectKind::system:
      return SwmmKind::system;
    case SwmmObjectKind::nodes:
      break;
  }
  // Nodes, and any value not listed, map to the node kind.
  return SwmmKind::node;
}

std::string_view swmm_kind_word(SwmmKind kind) {
  constexpr std::string_view k_words[] = {"subcatchment", "node", "link", "system"};
  // Indexing by the enum's value relies on its order: subcatchment, node, link, system.
  return k_words[static_cast<int>(kind)];
}

std::string_view swmm_default_variable(SwmmKind kind) {
  // The system has no default, so an empty name there means every system variable.
  constexpr std::string_view k_defaults[] = {"runoff", "inflow", "flow", ""};
  return k_defaults[static_cast<int>(kind)];
}

bool swmm_gives_flow(SwmmObjectKind objects, std::string_view name) {
  const SwmmKind kind = swmm_kind(objects);
  if (name.empty()) {
    // For the system the default stays empty, so no variable is found and the result is false.
    name = swmm_default_variable(kind);
  }
  const SwmmVariable* variable = standard_variable(kind, name);
  return variable != nullptr && variable->unit == SwmmUnit::flow;
}

std::string swmm_output_tag(SwmmObjectKind objects, std::string_view name) {
  const SwmmKind kind = swmm_kind(objects);
  if (name.empty()) {
    name = swmm_default_variable(kind);
  }
  // Node total inflow, named or taken as the default, gives an empty tag. Links without -var give
  // "_link_flow", and the whole system gives "_system".
  if (kind == SwmmKind::node && same_text(name, "inflow")) {
    return "";
  }
  std::string tag = "_" + std::string(swmm_kind_word(kind));
  if (!name.empty()) {
    tag += "_" + file_name_part(name);
  }
  return tag;
}

std::string swmm_summary_header(SwmmObjectKind objects, std::string_view name) {
  if (swmm_gives_flow(objects, name)) {
    return "Q Peak";
  }
  // Every other kind's default is a flow, so an empty name reaching here is the whole system.
  if (name.empty()) {
    return "Max";
  }
  const SwmmVariable* variable = standard_variable(swmm_kind(objects), name);
  // A table variable uses the table's spelling, such as "Max depth". A pollutant keeps the
  // spelling it was given.
  return "Max " + std::string(variable != nullptr ? variable->name : name);
}

bool find_swmm_variable(const SwmmLayout& layout, SwmmKind kind, std::string_view name,
                        SwmmChoice& choice) {
  // The kind's value picks the file's list of recorded codes. A variable's index is its position
  // in that list, not its code.
  const auto k = static_cast<std::size_t>(kind);
  const std::vector<std::int32_t>& codes = layout.variables[k];
  auto index_of = [&codes](std::int32_t code) {
    auto found = std::find(codes.begin(), codes.end(), code);
    return found == codes.end() ? -1 : static_cast<std::int32_t>(found - codes.begin());
  };
  if (const SwmmVariable* variable = standard_variable(kind, name)) {
    choice = SwmmChoice{index_of(variable->code), std::string(variable->name),
                        std::string(variable->what), swmm_unit_text(layout, variable->unit),
                        variable->unit == SwmmUnit::flow};
    // A table variable the file does not record still fills the choice, but with index -1, and
    // returns false.
    return choice.index >= 0;
  }
  // System variables have no pollutants, and this return also keeps k_first_pollutant_code from
  // being indexed past its three entries.
  if (kind == SwmmKind::system) {
    return false;
  }
  for (std::size_t p = 0; p < layout.pollutants.size(); ++p) {
    if (same_text(layout.pollutants[p], name)) {
      const auto number = static_cast<std::int32_t>(p);
      choice = SwmmChoice{index_of(k_first_pollutant_code[k] + number), layout.pollutants[p],
                          layout.pollutants[p],
                          swmm_unit_text(layout, SwmmUnit::concentration, number), false};
      return choice.index >= 0;
    }
  }
  return false;
}

std::vector<std::string> swmm_names_held(const SwmmLayout& layout, SwmmKind kind) {
  std::vector<std::string> names;
  SwmmChoice choice;
  for (const SwmmVariable& variable : swmm_variables(kind)) {
    if (find_swmm_variable(layout, kind, variable.name, choice)) {
      names.emplace_back(variable.name);
    }
  }
  for (const std::string& pollutant : layout.pollutants) {
    // A pollutant whose name matches a table variable in any letter case resolves to that
    // variable. The name check adds it only when the result is the pollutant itself.
    if (find_swmm_variable(layout, kind, pollutant, choice) && choice.name == pollutant) {
      names.push_back(pollutant);
    }
  }
  return names;
}

std::string swmm_unit_text(const SwmmLayout& layout, SwmmUnit unit, std::int32_t pollutant) {
  const bool us = us_units(layout);
  switch (unit) {
    case SwmmUnit::flow: {
      constexpr std::string_view k_flow[] = {"cfs", "gpm", "MGD", "m3/s", "L/s", "ML/d"};
      // A flow code outside 0–5 is reported by its number rather than a unit.
      return layout.flow_units >= 0 && layout.flow_units < 6
                 ? std::string(k_flow[layout.flow_units])
                 : "flow units code " + integer_text(layout.flow_units);
    }
    case SwmmUnit::length:
      return us ? "ft" : "m";
    case SwmmUnit::rate:
      return us ? "in/h" : "mm/h";
    case SwmmUnit::daily_rate:
      return us ? "in/day" : "mm/day";
    case SwmmUnit::snow_depth:
      return us ? "in" : "mm";
    case SwmmUnit::volume:
      return us ? "ft3" : "m3";
    case SwmmUnit::velocity:
      return us ? "ft/s" : "m/s";
    case SwmmUnit::fraction:
      return "fraction";
    case SwmmUnit::temperature:
      return us ? "deg F" : "deg C";
    case SwmmUnit::concentration:
      break;
  }
  constexpr std::string_view k_concentration[] = {"mg/L", "ug/L", "counts/L"};
  const auto p = static_cast<std::size_t>(pollutant);
  // A pollutant with no units entry gets -1, and that code, like any outside 0–2, is reported by
  // its number.
  const std::int32_t code = p < layout.pollutant_units.size() ? layout.pollutant_units[p] : -1;
  return code >= 0 && code < 3 ? std::string(k_concentration[code])
                               : "concentration units code " + integer_text(code);
}

}  // namespace flowpack
