#pragma once
// KOLVA fixed-field boundary files. A block is a header line, then its n
// times (hours) and then its n values, eight fields of 10 characters a line:
//
// QT   INFL1    3
//        0.0      0.25       0.5
//        0.0      12.5       8.0
//
// Header: columns 1-2 the block type (QT, HT, HQ, QH or RF, any case),
// columns 3-5 free of "R", columns 6-10 the block's name, columns 11-15 the
// count n. Every block becomes a series with its own times, kept in hours
// beside the values for the .ts2 output. Lines that are not header lines
// are passed over between blocks.

#include "readers/reader.h"

namespace flowpack {

void read_kolva(ReaderRun& run);

}  // namespace flowpack
