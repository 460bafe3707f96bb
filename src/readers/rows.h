#pragma once
// Row blocks: plain numbers without times. A block is an optional title line
// and the rows below it; a row holds only numbers (separated by blanks, tabs
// or commas, optionally followed by a comment after '!' or '#'), and the
// values of a block run on from row to row:
//
// Inflow A
// 1.0  2.5  4.0
// 3.5, 2.0        ! falling limb
//
// The first line that is not a row ends the block and may be the next
// block's title. A block's first row starts like a number, and when a block
// has no title of its own that row is its title. Each block becomes a series
// placed at steps 1, 2, 3, ...

#include "readers/reader.h"

namespace flowpack {

void read_rows(ReaderRun& run);

}  // namespace flowpack
