#include "readers/reader.h"

#include <string>

#include "support/console.h"
#include "support/number_format.h"
#include "support/text.h"
#include "support/units.h"

namespace flowpack {

void read_error(const LineReader& lines) {
  console_write("ERROR - Reading input file at line" + int_field(lines.line_number(), 12) + "\n");
  exits(1);
}

void expected_after_line(long line_number, std::string_view what) {
  console_write("\nERROR - " + std::string(what) + " expected after line " +
                ainteger(static_cast<std::int32_t>(line_number)) + "\n");
  exits(1);
}

}  // namespace flowpack
