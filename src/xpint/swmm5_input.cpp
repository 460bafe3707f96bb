#include "xpint/swmm5_input.h"

#include "readers/reader.h"
#include "support/console.h"
#include "support/text.h"
#include "support/units.h"

namespace flowpack {

namespace {

constexpr LimitTexts k_limits{" SWMM 5 time-series allowed.", " points in a SWMM 5 time-series.",
                              " SWMM 5 maximum/minimum records allowed."};

// Past this many unwanted bytes between one period's values and the next,
// seeking beats reading through.
constexpr std::int64_t k_seek_gap = std::int64_t{1} << 20;

struct KindText {
  std::int32_t code;     // the variable read
  const char* objects;   // "nodes"
  const char* variable;  // "total inflow"
};

constexpr KindText k_kinds[] = {
    {4, "subcatchments", "runoff"},
    {4, "nodes", "total inflow"},
    {0, "links", "flow"},
};

[[noreturn]] void file_error(const std::string& what, const std::string& path) {
  console_write("\nERROR - " + what + path + "\n");
  exits(1);
}

}  // namespace

bool read_swmm_input(const std::string& path, SwmmKind kind, HydrographStore& store) {
  const KindText& text = k_kinds[static_cast<int>(kind)];
  console_write("...Reading SWMM 5 results\n");
  SwmmBytes in;
  if (!in.open(path)) {
    file_error("Cannot read SWMM 5 results file: ", path);
  }
  SwmmLayout layout;
  std::vector<std::string> names;
  switch (read_swmm_layout(in, kind, layout, names)) {
    case SwmmFault::none:
      break;
    case SwmmFault::not_results:
      file_error("Not a SWMM 5 results file: ", path);
    case SwmmFault::damaged:
      file_error("SWMM 5 results file damaged (counts or name lengths do not fit in it): ", path);
    case SwmmFault::run_failed:
      file_error("SWMM 5 run failed with error code " + ainteger(layout.error_code) +
                     ", results not converted: ",
                 path);
  }
  const std::int32_t count = layout.count[static_cast<int>(kind)];
  if (count > k_max_series) {
    limit_exceeded(k_max_series, k_limits.series);
  }
  if (count == 0) {
    file_error(std::string("No ") + text.objects + " in SWMM 5 results file: ", path);
  }
  const std::int32_t index = swmm_variable_index(layout, kind, text.code);
  if (index < 0) {
    file_error(
        std::string("No ") + text.variable + " of " + text.objects + " in SWMM 5 results file: ",
        path);
  }
  if (layout.periods > k_max_values) {
    limit_exceeded(k_max_values, k_limits.values);
  }
  std::string_view units = swmm_flow_units(layout.flow_units);
  console_write(
      "   " + ainteger(count) + " " + text.objects + ", " + text.variable + ", flow units " +
      (units.empty() ? "code " + ainteger(layout.flow_units) : std::string(units)) + "\n");
  if (units != "CMS") {
    console_write("\nWARNING - Flow units " +
                  (units.empty() ? "code " + ainteger(layout.flow_units) : std::string(units)) +
                  " (not CMS, m3/s) in " + path + ": values are written as stored.\n");
  }

  if (swmm_period_gap(layout, kind) > k_seek_gap) {
    in.set_read_ahead(0);
  }
  const auto periods = static_cast<std::size_t>(layout.periods);
  // Series are told by number: starting one may move the others.
  const std::int32_t first = store.nseries + 1;
  for (const std::string& name : names) {
    Series& one = start_series(store, name, k_limits);
    one.s.clear();
    one.s.reserve(periods);
  }
  std::vector<float> values(static_cast<std::size_t>(count));
  std::vector<unsigned char> scratch;
  store.t.clear();
  store.t.reserve(periods);
  double first_date = 0.0;
  for (std::size_t p = 0; p < periods; ++p) {
    double date = 0.0;
    if (!read_swmm_period(in, layout, static_cast<std::int64_t>(p), kind, index, date,
                          values.data(), scratch)) {
      // The file shrank or could not be read after its size was taken.
      layout.closed = false;
      break;
    }
    if (p == 0) {
      first_date = date;
    }
    store.t.push_back(swmm_minutes(date, first_date));
    for (std::int32_t i = 0; i < count; ++i) {
      store.at(first + i).s.push_back(values[static_cast<std::size_t>(i)]);
    }
  }
  const auto read = static_cast<std::int32_t>(store.t.size());
  console_write("...Finished Extracting Data\n");
  if (read == 0) {
    file_error("No complete reporting period in SWMM 5 results file: ", path);
  }
  for (std::int32_t i = first; i <= store.nseries; ++i) {
    store.at(i).nval = read;
    close_series(store, store.at(i));
  }
  enter_series_peaks(store, k_limits);
  if (!layout.closed) {
    console_write("\nWARNING - SWMM 5 run did not finish: " + ainteger(read) +
                  " complete periods read from " + path + "\n");
    return false;
  }
  return true;
}

}  // namespace flowpack
