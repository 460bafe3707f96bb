#pragma once
// Writes small SWMM 5 results files for the tests, written independently of
// the reader from the published layout: opening record, names, pollutant
// units, properties, variable lists, interval, periods, closing record.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace flowpack_test {

struct SwmmPeriod {
  double date = 0.0;  // days since 30 December 1899
  // Every value of the period in file order: each subcatchment's variables,
  // each node's, each link's, then the system's.
  std::vector<float> values;
};

struct SwmmContent {
  std::int32_t magic = 516114522;
  std::int32_t version = 51015;
  std::int32_t flow_units = 3;  // CMS
  std::vector<std::string> subcatchments;
  std::vector<std::string> nodes;
  std::vector<std::string> links;
  std::vector<std::string> pollutants;
  // Concentration units codes, one per pollutant; mg/L (0) where not given.
  std::vector<std::int32_t> pollutant_units;
  // Variable codes as the engine lists them; the usual lists by default.
  std::vector<std::int32_t> subcatchment_vars{0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<std::int32_t> node_vars{0, 1, 2, 3, 4, 5};
  std::vector<std::int32_t> link_vars{0, 1, 2, 3, 4};
  std::int32_t system_vars = 15;
  double start = 36526.0;  // 1 January 2000
  std::int32_t step = 300;
  std::vector<SwmmPeriod> periods;
  bool closing = true;
  std::int32_t error_code = 0;
  std::int32_t stated_periods = -1;  // -1: the number of periods written
};

inline void swmm_i4(std::string& b, std::int32_t v) {
  for (int k = 0; k < 4; ++k) {
    b.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
  }
}
inline void swmm_r4(std::string& b, float v) {
  std::uint32_t u = 0;
  std::memcpy(&u, &v, 4);
  swmm_i4(b, static_cast<std::int32_t>(u));
}
inline void swmm_r8(std::string& b, double v) {
  std::uint64_t u = 0;
  std::memcpy(&u, &v, 8);
  swmm_i4(b, static_cast<std::int32_t>(u & 0xFFFFFFFFu));
  swmm_i4(b, static_cast<std::int32_t>(u >> 32));
}

inline std::string swmm_file(const SwmmContent& c) {
  std::string b;
  swmm_i4(b, c.magic);
  swmm_i4(b, c.version);
  swmm_i4(b, c.flow_units);
  swmm_i4(b, static_cast<std::int32_t>(c.subcatchments.size()));
  swmm_i4(b, static_cast<std::int32_t>(c.nodes.size()));
  swmm_i4(b, static_cast<std::int32_t>(c.links.size()));
  swmm_i4(b, static_cast<std::int32_t>(c.pollutants.size()));
  const auto names_at = static_cast<std::int32_t>(b.size());
  for (const auto* list : {&c.subcatchments, &c.nodes, &c.links, &c.pollutants}) {
    for (const std::string& name : *list) {
      swmm_i4(b, static_cast<std::int32_t>(name.size()));
      b += name;
    }
  }
  for (std::size_t p = 0; p < c.pollutants.size(); ++p) {
    swmm_i4(b, p < c.pollutant_units.size() ? c.pollutant_units[p] : 0);
  }
  const auto properties_at = static_cast<std::int32_t>(b.size());
  // Subcatchment area; node type, invert, depth; link type, offsets, depth, length.
  const std::vector<std::int32_t> property_codes[3] = {{1}, {0, 2, 3}, {0, 4, 4, 3, 5}};
  const std::size_t objects[3] = {c.subcatchments.size(), c.nodes.size(), c.links.size()};
  for (int k = 0; k < 3; ++k) {
    swmm_i4(b, static_cast<std::int32_t>(property_codes[k].size()));
    for (std::int32_t code : property_codes[k]) {
      swmm_i4(b, code);
    }
    for (std::size_t i = 0; i < objects[k] * property_codes[k].size(); ++i) {
      swmm_r4(b, 1.5f);
    }
  }
  for (const auto* vars : {&c.subcatchment_vars, &c.node_vars, &c.link_vars}) {
    swmm_i4(b, static_cast<std::int32_t>(vars->size()));
    for (std::int32_t code : *vars) {
      swmm_i4(b, code);
    }
  }
  swmm_i4(b, c.system_vars);
  for (std::int32_t k = 0; k < c.system_vars; ++k) {
    swmm_i4(b, k);
  }
  swmm_r8(b, c.start);
  swmm_i4(b, c.step);
  const auto results_at = static_cast<std::int32_t>(b.size());
  for (const SwmmPeriod& period : c.periods) {
    swmm_r8(b, period.date);
    for (float v : period.values) {
      swmm_r4(b, v);
    }
  }
  if (c.closing) {
    swmm_i4(b, names_at);
    swmm_i4(b, properties_at);
    swmm_i4(b, results_at);
    swmm_i4(b,
            c.stated_periods >= 0 ? c.stated_periods : static_cast<std::int32_t>(c.periods.size()));
    swmm_i4(b, c.error_code);
    swmm_i4(b, c.magic);
  }
  return b;
}

// The period values of a file with one variable list each, where object i
// of a kind has value base + i for variable code v at period p: the tests
// then know every value from its position. The system is kind 4 with one
// object.
inline float swmm_value(int kind, std::size_t object, std::int32_t code, std::size_t period) {
  return static_cast<float>(1000 * kind + 100 * static_cast<int>(object) + 10 * code) +
         static_cast<float>(period) * 0.25f;
}

inline std::vector<float> swmm_period_values(const SwmmContent& c, std::size_t period) {
  std::vector<float> values;
  const std::vector<std::int32_t>* vars[3] = {&c.subcatchment_vars, &c.node_vars, &c.link_vars};
  const std::size_t objects[3] = {c.subcatchments.size(), c.nodes.size(), c.links.size()};
  for (int k = 0; k < 3; ++k) {
    for (std::size_t i = 0; i < objects[k]; ++i) {
      for (std::int32_t code : *vars[k]) {
        values.push_back(swmm_value(k + 1, i, code, period));
      }
    }
  }
  for (std::int32_t s = 0; s < c.system_vars; ++s) {
    values.push_back(swmm_value(4, 0, s, period));
  }
  return values;
}

// Adds `count` periods `step` seconds apart, the first one step after start.
inline void swmm_add_periods(SwmmContent& c, std::size_t count) {
  for (std::size_t p = 0; p < count; ++p) {
    c.periods.push_back(
        {c.start + static_cast<double>(c.step) * static_cast<double>(p + 1) / 86400.0,
         swmm_period_values(c, p)});
  }
}

}  // namespace flowpack_test
