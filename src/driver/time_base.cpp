#include "driver/time_base.h"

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
                  areal(store.dtinc) + "\n");
    exits(1);
  }
}

void pad_start(HydrographStore& store, bool local) {
  store.tmin = store.tmin - store.dtinc;
  for (std::int32_t i = 1; i <= store.nseries; ++i) {
    Series& series = store.at(i);
    // Shift the first NINC slots one place on; slots never written read 0.
    series.s.resize(static_cast<std::size_t>(store.ninc), 0.0f);
    series.s.insert(series.s.begin(), 0.0f);
    if (local) {
      series.sloc.resize(static_cast<std::size_t>(store.ninc), 0.0f);
      series.sloc.insert(series.sloc.begin(), 0.0f);
    }
    ++series.nval;
    series.ts = series.ts - store.dtinc;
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
  }
  ++store.ninc;
}

}  // namespace

void derive_time_base(HydrographStore& store, const RunOptions& options) {
  bool rorb = options.informat == InputFormat::rorb;
  if (rorb) {
    std::int32_t n = store.nseries >= 1 ? store.at(1).nval : 0;
    store.tmin = options.dt;
    store.tmax = options.dt * static_cast<float>(n);
    store.dtinc = options.dt;
    store.ninc = n;
  } else {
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
    float r = std::round(store.tmax - store.tmin);
    float steps = std::trunc(r) / store.dtinc + 1.0f;
    if (!(steps < static_cast<float>(k_max_values) + 1.0f)) {
      limit_exceeded(k_max_values, " output time steps allowed.");
    }
    store.ninc = static_cast<std::int32_t>(steps);
  }

  console_write("\nMinimum time:" + fixed_field(store.tmin, 12, 2) + "\n");
  console_write("Maximum time:" + fixed_field(store.tmax, 12, 2) + "\n");
  console_write("Time increment:" + fixed_field(store.dtinc, 10, 4) + "\n");
  console_write("Max increments:" + int_field(store.ninc, 6) + "\n");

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

  if (options.outformat == OutputFormat::ts2) {
    return;
  }
  for (std::int32_t i = 1; i <= store.nseries; ++i) {
    Series& series = store.at(i);
    if (options.informat == InputFormat::urbs || rorb) {
      series.js = 1;
      series.je = store.ninc;
      continue;
    }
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
  }
}

}  // namespace flowpack
