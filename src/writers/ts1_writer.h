#pragma once
// .ts1 output: a comma-separated table with "!" comment lines, a line of
// counts and two index rows telling where each column's data begin and end.
//
//   ! File created from: Q100_Meta.out using flowpack 1.0.0
//            2,        13
//   Start_Index ,           1,           1
//   End_Index   ,          13,          13
//   Time (min)  ,Outlet,Node 7
//           0.00,       0.000,       1.250

#include "writers/write_context.h"

namespace flowpack {

void write_ts1(const WriteContext& context);

}  // namespace flowpack
