#pragma once
// The common time axis that every .ts1/.csv row is written on. The driver
// derives it (tmin, dtinc, ninc in the store); writers only read it.

#include <cstdint>

#include "store/hydrograph_store.h"

namespace flowpack {

// Time of output step p (1-based), in minutes. 4-byte arithmetic, as the
// axis of the files the readers write has always been computed.
inline float step_time(const HydrographStore& store, std::int32_t p) {
  return static_cast<float>(p - 1) * store.dtinc + store.tmin;
}

}  // namespace flowpack
