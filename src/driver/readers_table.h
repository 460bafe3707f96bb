#pragma once
// Which reader reads which input kind.

#include "driver/run_options.h"
#include "readers/reader.h"

namespace flowpack {

// The reader of the input kind, or nullptr when this build has none.
ReaderFunction reader_for(InputFormat format);

const char* input_format_name(InputFormat format);

}  // namespace flowpack
