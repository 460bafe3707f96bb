#include "xpint/swmm5_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/text.h"
#include "xpint/swmm5_out.h"

namespace flowpack {

namespace {

constexpr LimitTexts k_limits{" SWMM 5 time-series allowed.", " points in a SWMM 5 time-series.",
                              " SWMM 5 maximum/minimum records allowed."};

// Past this many unwanted bytes between one period's values and the next,
// seeking beats reading through.
constexpr std::int64_t k_seek_gap = std::int64_t{1} << 20;

constexpr std::size_t k_tile_periods = 4;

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

SwmmKind swmm_kind(SwmmObjects objects) {
  switch (objects) {
    case SwmmObjects::links:
      return SwmmKind::link;
    case SwmmObjects::subcatchments:
      return SwmmKind::subcatchment;
    case SwmmObjects::nodes:
      break;
  }
  return SwmmKind::node;
}

}  // namespace

void read_swmm(ReaderRun& run) {
  HydrographStore& store = run.store;
  const std::string_view path = run.path;
  const SwmmKind kind = swmm_kind(run.options.swmm_objects);
  const KindText& text = k_kinds[static_cast<int>(kind)];
  run.say("...Reading SWMM 5 results\n");
  SwmmBytes in;
  if (!in.open(std::string(path))) {
    input_error("\nERROR - Cannot read SWMM 5 results file.\n", path);
  }
  SwmmLayout layout;
  std::vector<std::string> names;
  switch (read_swmm_layout(in, kind, layout, names)) {
    case SwmmFault::none:
      break;
    case SwmmFault::not_results:
      nothing_of_kind("SWMM 5 results", "no SWMM 5 file mark at its start");
    case SwmmFault::damaged:
      input_error(
          "\nERROR - SWMM 5 results file damaged (counts or name lengths do not fit in it).\n",
          path);
    case SwmmFault::run_failed:
      input_error("\nERROR - SWMM 5 run failed with error code " + integer_text(layout.error_code) +
                      ", results not converted.\n",
                  path);
  }
  const std::int32_t count = layout.count[static_cast<int>(kind)];
  if (count > k_max_series) {
    limit_exceeded(k_max_series, k_limits.series);
  }
  if (count == 0) {
    input_error(std::string("\nERROR - No ") + text.objects + " in SWMM 5 results file.\n", path);
  }
  const std::int32_t index = swmm_variable_index(layout, kind, text.code);
  if (index < 0) {
    input_error(std::string("\nERROR - No ") + text.variable + " of " + text.objects +
                    " in SWMM 5 results file.\n",
                path);
  }
  std::string_view units = swmm_flow_units(layout.flow_units);
  run.say(
      "   " + integer_text(count) + " " + text.objects + ", " + text.variable + ", flow units " +
      (units.empty() ? "code " + integer_text(layout.flow_units) : std::string(units)) + "\n");
  // The pages of a critical-duration run label peaks with the units the
  // file states, in the form an engineer writes them.
  constexpr std::string_view k_unit_labels[] = {"cfs", "gpm", "MGD", "m3/s", "L/s", "ML/d"};
  if (!units.empty()) {
    note_flow_units(store, k_unit_labels[layout.flow_units]);
  }
  if (units != "CMS") {
    run.warn("\nWARNING - Flow units " +
             (units.empty() ? "code " + integer_text(layout.flow_units) : std::string(units)) +
             " (not CMS, m3/s) in " + std::string(path) + ": values are written as stored.\n");
  }

  if (swmm_period_gap(layout, kind) > k_seek_gap) {
    in.set_read_ahead(0);
  }
  // Room for what the file holds, up to the store's limit, which a file of
  // more periods meets in append_value like every other reader.
  const auto periods = static_cast<std::size_t>(layout.periods);
  const auto room = std::min(periods, static_cast<std::size_t>(k_max_values));
  // Series are told by number: starting one may move the others.
  const std::int32_t first = store.series_count + 1;
  for (const std::string& name : names) {
    start_series(store, name, k_limits).values.reserve(room);
  }
  // The values of a few periods are gathered a period to a row and handed
  // to the series a few at once, so that each series is written a run of
  // values at a time rather than one value per period.
  const auto objects = static_cast<std::size_t>(count);
  std::vector<float> tile(objects * k_tile_periods);
  std::size_t in_tile = 0;
  auto to_series = [&] {
    if (in_tile == 0) {
      return;
    }
    for (std::size_t i = 0; i < objects; ++i) {
      Series& series = store.at(first + static_cast<std::int32_t>(i));
      float* values =
          append_values(series, static_cast<std::int32_t>(in_tile), false, k_limits).values.data();
      for (std::size_t k = 0; k < in_tile; ++k) {
        values[k] = tile[k * objects + i];
      }
    }
    in_tile = 0;
  };
  std::vector<unsigned char> scratch;
  store.read_times.clear();
  store.read_times.reserve(room);
  double first_date = 0.0;
  for (std::size_t p = 0; p < periods; ++p) {
    double date = 0.0;
    if (!read_swmm_period(in, layout, static_cast<std::int64_t>(p), kind, index, date,
                          tile.data() + in_tile * objects, scratch)) {
      // The file shrank or could not be read after its size was taken.
      layout.closed = false;
      break;
    }
    if (p == 0) {
      first_date = date;
    }
    store.read_times.push_back(swmm_minutes(date, first_date));
    if (++in_tile == k_tile_periods) {
      to_series();
    }
  }
  to_series();
  const auto read = static_cast<std::int32_t>(store.read_times.size());
  run.say("...Finished Extracting Data\n");
  if (read == 0) {
    input_error("\nERROR - No complete reporting period in SWMM 5 results file.\n", path);
  }
  for (std::int32_t i = first; i <= store.series_count; ++i) {
    close_series(store, store.at(i));
  }
  enter_series_peaks(store, k_limits);
  if (!layout.closed) {
    run.warn("\nWARNING - SWMM 5 run did not finish: " + integer_text(read) +
             " complete periods read from " + std::string(path) + "\n");
    store.input_warning = true;
  }
}

}  // namespace flowpack
