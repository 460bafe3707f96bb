#pragma once
// Where a reader's messages go. Readers never print: they hand their
// progress lines and warnings to the sink of whoever runs them. The
// program's sink prints them on the console as they come; the library's
// keeps the warnings as records and drops the progress lines.

#include <string_view>

namespace flowpack {

// Where the fatal messages that ask the user to get in touch point to.
inline constexpr std::string_view k_support_email = "support@flowpack.invalid";

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // A line or lines of progress, line breaks included, as the console shows
  // them ("...Reading WBNM Hydrograph: Outlet\n").
  virtual void progress(std::string_view text) = 0;
  // A WARNING as the console shows it, line breaks included, with the file
  // it is about and the line where the reader knows it (0 otherwise).
  virtual void warning(std::string_view text, std::string_view file, long line) = 0;
  // The program stops here until Enter where an interactive user must see
  // what was just said; nothing else does.
  virtual void pause() {}
};

// A sink that keeps nothing, for callers that want none of it.
class SilentSink : public MessageSink {
 public:
  void progress(std::string_view) override {}
  void warning(std::string_view, std::string_view, long) override {}
};

}  // namespace flowpack
