#include "driver/time_base.h"

#include <algorithm>
#include <cmath>

#include "support/console.h"
#include "support/number_format.h"
#include "support/text.h"
#include "support/units.h"

namespace flowpack {

namespace {

// Series are placed by scanning the axis, so the axis must be finite and
// increasing, and its length is bound by the value tables.
void check_axis(const HydrographStore& store) {
  if (!(store.dtinc > 0.0f) || !std::isfinite(store.dtinc) || !std::isfinite(store.tmin)) {
    console_write("\nERROR - Time increment of the first time series is not a positive number: " +
                  real_text(store.dtinc) + "\n");
    exits(1);
  }
}

void pad_start(HydrographStore& store, bool local) {
  store.tmin = store.tmin - store.dtinc;
  for (std::int32_t i = 1; i <= store.nseries; ++i) {
    Series& series = store.at(i);
    if (series.nval >= k_max_values) {
      limit_exceeded(k_max_values, " points in a time-series with zero flow added at the start.");
    }
    // Every value moves one place on: the first NINC slots, as the common
    // axis needs them, and every value of a series that holds more (a .ts2
    // series on a finer step than the first). Slots never written read 0.
    const auto keep = static_cast<std::size_t>(std::max(store.ninc, series.nval));
    series.s.resize(keep, 0.0f);
    series.s.insert(series.s.begin(), 0.0f);
    if (local) {
      series.sloc.resize(keep, 0.0f);
      series.sloc.insert(series.sloc.begin(), 0.0f);
    }
    ++series.nval;
    series.ts = series.ts - store.dtinc;
    // A series with a time per value gets one for the added zero too, or the
    // .ts2 output would pair every value with its neighbour's time.
    if (!series.tts.empty()) {
      series.tts.insert(series.tts.begin(), series.ts / 60.0f);
    }
  }
  ++store.ninc;
}

void pad_end(HydrographStore& store, bool local) {
  store.tmax = store.tmax + store.dtinc;
  for (std::int32_t i = 1; i <= store.nseries; ++i) {
    Series& series = store.at(i);
    if (series.nval >= k_max_values) {
      limit_exceeded(k_max_values, " points in a time-series with zero flow added at the end.");
    }
    ++series.nval;
    series.te = series.te + store.dtinc;
    series.set_value(series.nval, 0.0f);
    if (local) {
      series.set_local(series.nval, 0.0f);
    }
    if (!series.tts.empty()) {
      series.tts.resize(static_cast<std::size_t>(series.nval - 1));
      series.tts.push_back(series.te / 60.0f);
    }
  }
  ++store.ninc;
}

// The writers of the common axis put value j of a series at step JS + j - 1.
// A series that carries its own time per value (fixed-field blocks) may have
// another time step than the first series, or uneven times; written that way
// its values would stand at wrong times, so it must keep every value within
// half an increment of its step, the rule that places its first value.
void check_own_times(const HydrographStore& store, const Series& series) {
  const float h = 0.5f * store.dtinc;
  const auto count = std::min(series.tts.size(), static_cast<std::size_t>(series.nval));
  for (std::size_t k = 0; k < count; ++k) {
    const float minutes = 60.0f * series.tts[k];
    const auto p = series.js + static_cast<std::int32_t>(k);
    if (!(std::fabs(minutes - step_time(store, p)) < h)) {
      console_write("\nERROR - Series " + std::string(rtrim(series.id)) +
                    " does not follow the time step of the first series (" +
                    std::string(trim(fixed_field(store.dtinc, 20, 2))) + " minutes): its value " +
                    integer_text(static_cast<std::int32_t>(k + 1)) + " is at " +
                    std::string(trim(fixed_field(minutes, 20, 2))) +
                    " minutes. .ts1 and .csv output need one time step for every series; "
                    "use -ts2 to keep each series' own times.\n");
      exits(1);
    }
  }
}

// RORB times are too coarse to build an axis from: it comes from -dt and
// the length of the first series.
void axis_from_dt(HydrographStore& store, float dt) {
  std::int32_t n = store.nseries >= 1 ? store.at(1).nval : 0;
  store.tmin = dt;
  store.tmax = dt * static_cast<float>(n);
  store.dtinc = dt;
  store.ninc = n;
}

// The axis spans every series, on the step of the first one.
void axis_from_series(HydrographStore& store) {
  if (store.nseries < 1 || store.at(1).nval < 2) {
    console_write(
        "ERROR - Cannot determine time increment as first time series has less than two "
        "values\n");
    exits(1);
  }
  store.tmin = store.at(1).ts;
  store.tmax = store.at(1).te;
  for (std::int32_t i = 2; i <= store.nseries; ++i) {
    store.tmin = std::fmin(store.tmin, store.at(i).ts);
    store.tmax = std::fmax(store.tmax, store.at(i).te);
  }
  const Series& first = store.at(1);
  store.dtinc = (first.te - first.ts) / (static_cast<float>(first.nval) - 1.0f);
  check_axis(store);
  // The axis ends at the step nearest to TMAX. Times read in hours carry
  // rounding (5 minutes is 0.0833 h), and steps of part of a minute are
  // common, so the span is neither cut to whole minutes nor the quotient
  // truncated: either would drop the last value or add an empty step.
  float steps = std::round((store.tmax - store.tmin) / store.dtinc) + 1.0f;
  if (!(steps <= static_cast<float>(k_max_values))) {
    limit_exceeded(k_max_values, " output time steps allowed.");
  }
  store.ninc = static_cast<std::int32_t>(steps);
}

void report_axis(const HydrographStore& store) {
  console_write("\nMinimum time:" + fixed_field(store.tmin, 12, 2) + "\n");
  console_write("Maximum time:" + fixed_field(store.tmax, 12, 2) + "\n");
  console_write("Time increment:" + fixed_field(store.dtinc, 10, 4) + "\n");
  console_write("Max increments:" + int_field(store.ninc, 6) + "\n");
}

void pad_with_zeros(HydrographStore& store, const RunOptions& options) {
  bool local = options.informat == InputFormat::wbnm;
  if (options.zero_start) {
    if (store.ninc >= k_max_values) {
      limit_exceeded(k_max_values, " points in a time-series with zero flow added at the start.");
    }
    pad_start(store, local);
  }
  if (options.zero_end) {
    pad_end(store, local);
  }
}

// The steps of the axis a series covers: the first step past its start and
// the last before its end, each within half an increment.
void place_series(const HydrographStore& store, Series& series) {
  float h = 0.5f * store.dtinc;
  series.js = 0;
  series.je = 0;
  for (std::int32_t p = 1; p <= store.ninc; ++p) {
    if (step_time(store, p) > series.ts - h) {
      series.js = p;
      break;
    }
  }
  for (std::int32_t p = 1; p <= store.ninc; ++p) {
    if (!(step_time(store, p) < series.te + h)) {
      break;
    }
    series.je = p;
  }
  check_own_times(store, series);
}

}  // namespace

void derive_time_base(HydrographStore& store, const RunOptions& options) {
  bool rorb = options.informat == InputFormat::rorb;
  if (rorb) {
    axis_from_dt(store, options.dt);
  } else {
    axis_from_series(store);
  }
  report_axis(store);
  pad_with_zeros(store, options);

  // .ts2 writes every series on its own times, off the common axis.
  if (options.outformat == OutputFormat::ts2) {
    return;
  }
  for (std::int32_t i = 1; i <= store.nseries; ++i) {
    Series& series = store.at(i);
    // URBS and RORB series all start at the first step and run to the last.
    if (options.informat == InputFormat::urbs || rorb) {
      series.js = 1;
      series.je = store.ninc;
    } else {
      place_series(store, series);
    }
  }
}

}  // namespace flowpack
