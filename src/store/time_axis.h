#pragma once
// The common time axis that every .ts1/.csv row of an output is written on.
// The time base (library/time_base.h) derives it from the series read;
// writers only read it.

#include <cstdint>

namespace flowpack {

struct TimeAxis {
  float start = 0.0f;      // time of the first output step, in minutes
  float end = 0.0f;        // latest time any series reaches, in minutes
  float step = 0.0f;       // minutes between output steps
  std::int32_t steps = 0;  // output steps, numbered 1 .. steps

  // Time of output step p (1-based), in minutes. 4-byte arithmetic, as the
  // axis of the files written has always been computed.
  float time_of(std::int32_t p) const { return static_cast<float>(p - 1) * step + start; }
};

}  // namespace flowpack
