#pragma once
// .csv output: a header row of names and one row per time step, times in
// minutes (or hours with -thour); with -col the series are split into blocks
// of at most that many columns, one block below the other.
//
//   Time (min)  ,Outlet,Node 7
//           0.00,       0.000,       1.250

#include <cstdint>

#include "writers/write_context.h"

namespace flowpack {

// Writes block context.block of the output's columns.
void write_csv(const WriteContext& context);

// How many blocks of columns the output has (-col): at least one.
std::int32_t csv_blocks(const WriteContext& context);

}  // namespace flowpack
