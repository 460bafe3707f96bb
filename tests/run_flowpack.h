#pragma once
// Runs the real flowpack binary the way a batch script does: in a given
// folder, with standard input closed (or open and silent), and collects what it prints and its
// exit status. The program is started as "flowpack" so that its banner and
// the files it writes do not depend on where the build put it. The same
// interface starts it on POSIX systems and on Windows; there the console text
// comes back with its line endings as on POSIX ("\r\n" becomes "\n").

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace flowpack_test {

struct RunResult {
  std::string console;
  int status = -1;
  bool timed_out = false;
};

// What the program finds on its standard input: nothing (closed), or a pipe
// that stays open and silent until the program ends, like a console nobody
// types into; a program that waits for Enter then runs into the timeout.
enum class Input { closed, never_closes };

// The arguments are text as flowpack holds it (UTF-8 on Windows).
RunResult run_flowpack(const std::filesystem::path& folder, const std::vector<std::string>& args,
                       int timeout_seconds = 60, Input input = Input::closed);

// run_flowpack under a limit on the size of any file the child writes, which
// stands in for a full disk: a write past it fails. POSIX only: on Windows,
// which sets no such limit on a process, it runs without one.
RunResult run_flowpack_with_file_size_limit(const std::filesystem::path& folder,
                                            const std::vector<std::string>& args, long limit);

// A path as an argument of the program under test: absolute, in the
// platform's own form ("Z:\data\run.out" on Windows, "/data/run.out" elsewhere).
std::string argument_path(const std::filesystem::path& path);

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A fresh empty folder under the system's temporary folder, removed again
// when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace flowpack_test
