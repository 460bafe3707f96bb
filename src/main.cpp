#include <cstdio>

#include "driver/flowpack_main.h"
#include "support/platform.h"

int main(int argc, char** argv) {
  flowpack::keep_standard_streams();
  // Console output is written in large pieces and flushed before every
  // prompt and at the end.
  static char stdout_buffer[1 << 16];
  std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
  return flowpack::run_flowpack(flowpack::program_arguments(argc, argv));
}
