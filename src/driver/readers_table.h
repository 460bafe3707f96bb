#pragma once
// Which reader reads which input kind.

#include "store/run_options.h"
#include "readers/reader.h"

namespace flowpack {

// The line reader of the input kind; nullptr for XP files, which the XP
// reader opens and reads by name itself.
ReaderFunction reader_for(InputFormat format);

}  // namespace flowpack
