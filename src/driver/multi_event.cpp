#include "driver/multi_event.h"

#include "support/console.h"
#include "support/units.h"

namespace flowpack {

FileOutputs prepare_events(const FoundFile&, const RunOptions&, HydrographStore&) {
  console_write("\nERROR - Multiple event runs are not available in this build of flowpack.\n");
  exits(1);
}

void end_events(const FoundFile&, const RunOptions&, HydrographStore&, const FileOutputs&) {}

}  // namespace flowpack
