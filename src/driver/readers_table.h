#pragma once
// Which reader reads which input kind.

#include "store/run_options.h"
#include "readers/reader.h"

namespace flowpack {

// The line reader of the input kind; nullptr for XP and SWMM 5 files, which
// their readers open and read by name themselves.
ReaderFunction reader_for(InputFormat format);

}  // namespace flowpack
