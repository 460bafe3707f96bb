#pragma once
// .csv output: a header row of names and one row per time step, times in
// minutes (or hours with -thour); with -col the series are split into blocks
// of at most that many columns, one block below the other.
//
//   Time (min)  ,Outlet,Node 7
//           0.00,       0.000,       1.250

#include "writers/write_context.h"

namespace flowpack {

void write_csv(const WriteContext& context);

}  // namespace flowpack
