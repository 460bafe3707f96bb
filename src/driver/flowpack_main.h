#pragma once
// The whole run: start-up and banner, the command line, the conversion of
// every input, and the end.

#include <string>
#include <vector>

namespace flowpack {

// args[0] is the program path. Returns the exit status.
int run_flowpack(const std::vector<std::string>& args);

}  // namespace flowpack
