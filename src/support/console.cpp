/*
 * Sends console text to the calling thread's sink or to standard output, and answers line reads
 * from a script or from standard input. The sink and the worker flag are per thread. The script
 * and the end-of-input state are shared, and only the main thread touches them, because a worker's
 * read throws.
 */
#include "support/console.h"

#include "support/platform.h"

namespace flowpack {

namespace {

// Each thread captures for itself: a worker's text waits for its turn.
thread_local std::string* g_sink = nullptr;
thread_local bool g_worker = false;
bool g_scripted = false;
std::string g_script;
std::size_t g_script_pos = 0;
bool g_input_ended = false;
// Set by the main thread while no worker runs.
void (*g_watch)(std::string_view) = nullptr;

}  // namespace

void console_write(std::string_view text) {
  // The watch sees main-thread text before capture decides where it goes, so captured text is
  // watched too.
  if (!g_worker && g_watch != nullptr) {
    g_watch(text);
  }
  if (g_sink != nullptr) {
    g_sink->append(text);
    return;
  }
  write_standard_output(text);
}

void console_flush() {
  if (g_sink == nullptr) {
    flush_standard_output();
  }
}

bool console_read_line(std::string& line) {
  line.clear();
  if (g_worker) {
    throw NeedsMainThread{};
  }
  if (g_input_ended) {
    return false;
  }
  if (g_scripted) {
    if (g_script_pos >= g_script.size()) {
      g_input_ended = true;
      return false;
    }
    // For example, "a\nb" gives "a", then "b", then false. "a\n" gives "a" and then false, since
    // the position then passes the end.
    std::size_t end = g_script.find('\n', g_script_pos);
    if (end == std::string::npos) {
      end = g_script.size();
    }
    line.assign(g_script, g_script_pos, end - g_script_pos);
    g_script_pos = end + 1;
    return true;
  }
  // Output is flushed first so a prompt left open shows before the read blocks.
  console_flush();
  if (!read_standard_input_line(line)) {
    g_input_ended = true;
    return false;
  }
  return true;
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

void console_for_worker(std::string* sink) {
  g_sink = sink;
  // A null sink ends worker mode, so reads are allowed again.
  g_worker = sink != nullptr;
}

void console_watch(void (*watch)(std::string_view text)) { g_watch = watch; }

std::size_t console_captured_size() {
  return g_sink != nullptr ? g_sink->size() : 0;
}

}  // namespace flowpack
