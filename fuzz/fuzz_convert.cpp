#include "fuzz_convert.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/flowpack_main.h"
#include "support/console.h"

namespace fs = std::filesystem;

namespace flowpack_fuzz {

namespace {

// The folder every run works in, and a handle on the folder the fuzzer was
// started from, to return to after each run.
std::string g_work;
int g_home = -1;
std::string g_console;

void remove_work_folder() {
  if (!g_work.empty()) {
    std::error_code ignored;
    fs::remove_all(g_work, ignored);
  }
}

void empty_work_folder() {
  std::error_code error;
  for (fs::directory_iterator it(g_work, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int convert(const InputKind& kind, const std::uint8_t* data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  const std::uint8_t flags = data[0];
  const std::uint8_t col = data[1];
  const std::uint8_t dt = data[2];
  std::string_view body(reinterpret_cast<const char*>(data) + 3, size - 3);
  std::string_view events;
  if (kind.event_file) {
    std::size_t cut = body.find(k_events_separator);
    if (cut != std::string_view::npos) {
      events = body.substr(0, cut);
      body.remove_prefix(cut + k_events_separator.size());
    }
  }

  // One file at a time: a finding then replays the same way every time.
  std::vector<std::string> args{"flowpack", "-b", "-j1", kind.kind_switch};
  static constexpr const char* k_formats[] = {nullptr, "-ts1", "-csv", "-ts2"};
  if (const char* format = k_formats[flags & 3]) {
    args.emplace_back(format);
  }
  if (flags & 4) {
    args.emplace_back("-s0");
  }
  if (flags & 8) {
    args.emplace_back("-e0");
  }
  if (flags & 16) {
    args.emplace_back("-thour");
  }
  if ((flags & 64) && kind.own_option != nullptr) {
    args.emplace_back(kind.own_option);
  }
  if (flags & 128) {
    args.push_back("-col" + std::to_string(col));
  }
  // The top bit of the third byte asks for the critical-duration table and
  // page; the rest is the time step where the kind takes one.
  const bool crit = (dt & 128) != 0;
  if (crit) {
    args.emplace_back("-crit");
  }
  if (kind.dt_from_byte && (dt & 127) != 0) {
    args.push_back("-dt" + std::to_string(dt & 127));
  }
  if (kind.event_file) {
    args.emplace_back("-mr");
    args.emplace_back("events.txt");
  }

  if (::chdir(g_work.c_str()) != 0) {
    std::perror("fuzz: cannot enter the work folder");
    std::abort();
  }
  if (kind.event_file) {
    write_file("events.txt", events);
  }
  if (flags & 32) {
    // Two storms of different durations, so that -crit has a group to rank.
    write_file(std::string(kind.stem) + (crit ? "_30m" : "1") + kind.suffix, body);
    write_file(std::string(kind.stem) + (crit ? "_2h" : "2") + kind.suffix, body);
    args.push_back(std::string(kind.stem) + "*" + kind.suffix);
  } else {
    write_file(std::string(kind.stem) + kind.suffix, body);
    args.push_back(std::string(kind.stem) + kind.suffix);
  }

  g_console.clear();
  flowpack::console_capture(&g_console);
  flowpack::console_script_input("");  // standard input is closed
  flowpack::run_flowpack(args);

  empty_work_folder();
  if (::fchdir(g_home) != 0) {
    std::perror("fuzz: cannot return to the starting folder");
    std::abort();
  }
  return 0;
}

}  // namespace flowpack_fuzz

// Sets up the private work folder. Runs before the fuzzer reads its flags,
// so it can also send findings to the starting folder: a run works in the
// private folder, which is where a crash would otherwise put its file.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace flowpack_fuzz;
  std::string templ = (fs::temp_directory_path() / "flowpack-fuzz-XXXXXX").string();
  if (::mkdtemp(templ.data()) == nullptr) {
    std::perror("fuzz: cannot create a work folder");
    std::abort();
  }
  g_work = templ;
  std::atexit(remove_work_folder);
  g_home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_home < 0) {
    std::perror("fuzz: cannot open the starting folder");
    std::abort();
  }

  // Findings go to the starting folder: a relative place for them is made
  // absolute, and without one they go where the fuzzer was started.
  const std::string home = fs::current_path().string() + "/";
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  texts.assign(*argv, *argv + *argc);
  bool has_prefix = false;
  for (std::string& text : texts) {
    for (std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
      if (text.starts_with(flag)) {
        has_prefix = has_prefix || flag == "-artifact_prefix=";
        if (text.size() > flag.size() && text[flag.size()] != '/') {
          text.insert(flag.size(), home);
        }
      }
    }
  }
  if (!has_prefix) {
    texts.push_back("-artifact_prefix=" + home);
  }
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  *argc = static_cast<int>(texts.size());
  *argv = pointers.data();
  return 0;
}
