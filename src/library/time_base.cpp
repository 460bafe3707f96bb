#include "library/time_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "library/readers_table.h"
#include "support/errors.h"
#include "support/number_format.h"
#include "support/text.h"

namespace flowpack {

namespace {

// An axis that cannot be formed is a fault of the input's content; the
// caller knows which file it is.
[[noreturn]] void axis_error(const std::string& printed) {
  throw InputError(message_of(printed), printed, std::string(), 0, std::string());
}

// Series are placed by scanning the axis, so the axis must be finite and
// increasing, and its length is bound by the value tables.
void check_axis(const HydrographStore& store) {
  if (!(store.axis.step > 0.0f) || !std::isfinite(store.axis.step) || !std::isfinite(store.axis.start)) {
    axis_error("\nERROR - Time increment of the first time series is not a positive number: " +
               real_text(store.axis.step) + "\n");
  }
}

void pad_start(HydrographStore& store, bool local, bool bounded) {
  store.axis.start = store.axis.start - store.axis.step;
  for (std::int32_t i = 1; i <= store.series_count; ++i) {
    Series& series = store.at(i);
    if (bounded && series.count >= k_max_values) {
      limit_exceeded(k_max_values, " points in a time-series with zero flow added at the start.");
    }
    // Every value moves one place on: the first axis.steps slots, as the common
    // axis needs them, and every value of a series that holds more (a .ts2
    // series on a finer step than the first). Slots never written read 0.
    const auto keep = static_cast<std::size_t>(std::max(store.axis.steps, series.count));
    series.values.resize(keep, 0.0f);
    series.values.insert(series.values.begin(), 0.0f);
    if (local) {
      series.local_values.resize(keep, 0.0f);
      series.local_values.insert(series.local_values.begin(), 0.0f);
    }
    ++series.count;
    series.first_time = series.first_time - store.axis.step;
    // A series with a time per value gets one for the added zero too, or the
    // .ts2 output would pair every value with its neighbour's time.
    if (!series.hours.empty()) {
      series.hours.insert(series.hours.begin(), series.first_time / 60.0f);
    }
  }
  ++store.axis.steps;
}

void pad_end(HydrographStore& store, bool local, bool bounded) {
  store.axis.end = store.axis.end + store.axis.step;
  for (std::int32_t i = 1; i <= store.series_count; ++i) {
    Series& series = store.at(i);
    if (bounded && series.count >= k_max_values) {
      limit_exceeded(k_max_values, " points in a time-series with zero flow added at the end.");
    }
    ++series.count;
    series.last_time = series.last_time + store.axis.step;
    series.set_value(series.count, 0.0f);
    if (local) {
      series.set_local(series.count, 0.0f);
    }
    if (!series.hours.empty()) {
      series.hours.resize(static_cast<std::size_t>(series.count - 1));
      series.hours.push_back(series.last_time / 60.0f);
    }
  }
  ++store.axis.steps;
}

// The writers of the common axis put value j of a series at step JS + j - 1.
// A series that carries its own time per value (fixed-field blocks) may have
// another time step than the first series, or uneven times; written that way
// its values would stand at wrong times, so it must keep every value within
// half an increment of its step, the rule that places its first value.
void check_own_times(const HydrographStore& store, const Series& series) {
  const float h = 0.5f * store.axis.step;
  const auto count = std::min(series.hours.size(), static_cast<std::size_t>(series.count));
  for (std::size_t k = 0; k < count; ++k) {
    const float minutes = 60.0f * series.hours[k];
    const auto p = series.first_step + static_cast<std::int32_t>(k);
    if (!(std::fabs(minutes - store.axis.time_of(p)) < h)) {
      axis_error("\nERROR - Series " + std::string(rtrim(series.id)) +
                 " does not follow the time step of the first series (" +
                 std::string(trim(real_field(store.axis.step, 20, 2))) + " minutes): its value " +
                 integer_text(static_cast<std::int32_t>(k + 1)) + " is at " +
                 std::string(trim(real_field(minutes, 20, 2))) +
                 " minutes. .ts1 and .csv output need one time step for every series; "
                 "use -ts2 to keep each series' own times.\n");
    }
  }
}

// The axis of a kind whose times are too coarse to build one from: the step
// the run gives (-dt) and the length of the first series.
void axis_from_step(HydrographStore& store, float step) {
  std::int32_t n = store.series_count >= 1 ? store.at(1).count : 0;
  store.axis.start = step;
  store.axis.end = step * static_cast<float>(n);
  store.axis.step = step;
  store.axis.steps = n;
}

// The axis spans every series, on the step the input states or else on
// that of the first series. Inputs bound by memory only are not held to
// the tables' limit of steps.
void axis_from_series(HydrographStore& store, bool bounded) {
  const bool stated = store.input_step > 0.0f;
  if (store.series_count < 1 || store.at(1).count < (stated ? 1 : 2)) {
    axis_error(
        "ERROR - Cannot determine time increment as first time series has less than two "
        "values\n");
  }
  store.axis.start = store.at(1).first_time;
  store.axis.end = store.at(1).last_time;
  for (std::int32_t i = 2; i <= store.series_count; ++i) {
    store.axis.start = std::fmin(store.axis.start, store.at(i).first_time);
    store.axis.end = std::fmax(store.axis.end, store.at(i).last_time);
  }
  const Series& first = store.at(1);
  store.axis.step =
      stated ? store.input_step
             : (first.last_time - first.first_time) / (static_cast<float>(first.count) - 1.0f);
  check_axis(store);
  // The axis ends at the step nearest to TMAX. Times read in hours carry
  // rounding (5 minutes is 0.0833 h), and steps of part of a minute are
  // common, so the span is neither cut to whole minutes nor the quotient
  // truncated: either would drop the last value or add an empty step.
  double steps = std::round((store.axis.end - store.axis.start) / store.axis.step) + 1.0f;
  if (!bounded) {
    // Counted in 8 bytes, a span of more steps than a 4-byte real holds
    // exactly still ends on its last one.
    steps = std::round((static_cast<double>(store.axis.end) - store.axis.start) / store.axis.step) +
            1.0;
  }
  if (bounded && !(steps <= static_cast<double>(k_max_values))) {
    limit_exceeded(k_max_values, " output time steps allowed.");
  }
  if (!(steps <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
    limit_exceeded(std::numeric_limits<std::int32_t>::max(), " output time steps allowed.");
  }
  store.axis.steps = static_cast<std::int32_t>(steps);
}

void report_axis(const HydrographStore& store, MessageSink& messages) {
  messages.progress("\nMinimum time:" + real_field(store.axis.start, 12, 2) + "\n");
  messages.progress("Maximum time:" + real_field(store.axis.end, 12, 2) + "\n");
  messages.progress("Time increment:" + real_field(store.axis.step, 10, 4) + "\n");
  messages.progress("Max increments:" + int_field(store.axis.steps, 6) + "\n");
}

void pad_with_zeros(HydrographStore& store, const RunOptions& options, const InputKind& kind) {
  const bool local = kind.total_and_local;
  const bool bounded = kind.within_table_limits;
  if (options.zero_start) {
    if (bounded && store.axis.steps >= k_max_values) {
      limit_exceeded(k_max_values, " points in a time-series with zero flow added at the start.");
    }
    pad_start(store, local, bounded);
  }
  if (options.zero_end) {
    pad_end(store, local, bounded);
  }
}

// The steps of the axis a series covers: the first step past its start and
// the last before its end, each within half an increment.
void place_series(const HydrographStore& store, Series& series) {
  float h = 0.5f * store.axis.step;
  series.first_step = 0;
  series.last_step = 0;
  for (std::int32_t p = 1; p <= store.axis.steps; ++p) {
    if (store.axis.time_of(p) > series.first_time - h) {
      series.first_step = p;
      break;
    }
  }
  for (std::int32_t p = 1; p <= store.axis.steps; ++p) {
    if (!(store.axis.time_of(p) < series.last_time + h)) {
      break;
    }
    series.last_step = p;
  }
  check_own_times(store, series);
}

}  // namespace

void derive_time_base(HydrographStore& store, const RunOptions& options, bool on_common_axis,
                      MessageSink& messages) {
  const InputKind& kind = input_kind(options.input_format);
  if (kind.axis_from_step_switch) {
    axis_from_step(store, options.step_minutes);
  } else {
    axis_from_series(store, kind.within_table_limits);
  }
  report_axis(store, messages);
  pad_with_zeros(store, options, kind);

  // Series written on their own times need no steps.
  if (!on_common_axis) {
    return;
  }
  for (std::int32_t i = 1; i <= store.series_count; ++i) {
    Series& series = store.at(i);
    if (kind.series_fill_axis) {
      series.first_step = 1;
      series.last_step = store.axis.steps;
    } else if (const Series* before = i > 1 ? &store.at(i - 1) : nullptr;
               before != nullptr && series.hours.empty() &&
               before->first_time == series.first_time && before->last_time == series.last_time) {
      // Series on the same times take the same steps; a large network
      // would otherwise scan the axis once per series.
      series.first_step = before->first_step;
      series.last_step = before->last_step;
    } else {
      place_series(store, series);
    }
  }
}

}  // namespace flowpack
