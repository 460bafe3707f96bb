#include <cstdio>
#include <string>
#include <vector>

#include "driver/flowpack_main.h"
#include "support/console.h"

int main(int argc, char** argv) {
  flowpack::console_keep_standard_streams();
  // Console output is written in large pieces and flushed before every
  // prompt and at the end.
  static char stdout_buffer[1 << 16];
  std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
  std::vector<std::string> args(argv, argv + argc);
  return flowpack::run_flowpack(args);
}
