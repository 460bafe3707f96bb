#pragma once
// .ts2 output: a time column and a value column per series, so that series
// with different time axes stand side by side.
//
//   "Time_Outlet","Outlet","Time_Inlet","Inlet"
//         0.0000,       0.000,      0.0000,       1.500
//         0.2500,       2.125,            ,            

#include "writers/write_context.h"

namespace flowpack {

void write_ts2(const WriteContext& context);

}  // namespace flowpack
