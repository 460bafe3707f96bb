#include "support/console.h"

#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace flowpack {

namespace {

std::string* g_sink = nullptr;
bool g_scripted = false;
std::string g_script;
std::size_t g_script_pos = 0;
bool g_input_ended = false;

}  // namespace

void console_keep_standard_streams() {
#ifndef _WIN32
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The lowest free descriptor is the closed one itself.
      int stand_in = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (stand_in >= 0 && stand_in != fd) {
        ::dup2(stand_in, fd);
        ::close(stand_in);
      }
    }
  }
#endif
}

void console_write(std::string_view text) {
  if (g_sink != nullptr) {
    g_sink->append(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void console_flush() {
  if (g_sink == nullptr) {
    std::fflush(stdout);
  }
}

bool console_read_line(std::string& line) {
  line.clear();
  if (g_input_ended) {
    return false;
  }
  if (g_scripted) {
    if (g_script_pos >= g_script.size()) {
      g_input_ended = true;
      return false;
    }
    std::size_t end = g_script.find('\n', g_script_pos);
    if (end == std::string::npos) {
      end = g_script.size();
    }
    line.assign(g_script, g_script_pos, end - g_script_pos);
    g_script_pos = end + 1;
    return true;
  }
  console_flush();
  char buf[4096];
  bool got_any = false;
  while (std::fgets(buf, sizeof buf, stdin) != nullptr) {
    got_any = true;
    std::size_t n = std::strlen(buf);
    if (n > 0 && buf[n - 1] == '\n') {
      line.append(buf, n - 1);
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      return true;
    }
    line.append(buf, n);
  }
  // End of input (or a closed standard input): a last line without a line
  // break still counts as an answer.
  g_input_ended = true;
  return got_any;
}

void console_capture(std::string* sink) { g_sink = sink; }

void console_script_input(std::string_view lines) {
  g_scripted = true;
  g_script.assign(lines);
  g_script_pos = 0;
  g_input_ended = false;
}

void console_use_stdin() {
  g_scripted = false;
  g_input_ended = false;
}

}  // namespace flowpack
