#pragma once
// The program's side of the readers' messages and faults: progress lines
// and warnings printed as they come, a fault printed and the run ended.

#include <string_view>

#include "support/errors.h"
#include "support/messages.h"

namespace flowpack {

class ConsoleSink : public MessageSink {
 public:
  void progress(std::string_view text) override;
  void warning(std::string_view text, std::string_view file, long line) override;
  void pause() override;
};

// A fault of one file, its ERROR printed already: the file cannot be
// converted. The file's conversion decides whether the run ends (it does
// unless -keep was given).
struct FileFault {};

// Prints the fault's text and ends the run with status 1.
[[noreturn]] void end_with_fault(const Error& fault);

}  // namespace flowpack
