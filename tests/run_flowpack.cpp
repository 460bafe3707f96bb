#include "run_flowpack.h"

#include <chrono>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <thread>

#include "support/platform.h"
#include "support/wide_text.h"
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace flowpack_test {

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

std::wstring wide(const std::string& text) {
  std::u16string units = flowpack::utf8_to_utf16(text);
  return std::wstring(units.begin(), units.end());
}

// One argument quoted the way the C run-time and CommandLineToArgvW split
// the command line again: backslashes are literal except before a quote.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

}  // namespace

RunResult run_flowpack(const fs::path& folder, const std::vector<std::string>& args,
                       int timeout_seconds, Input input) {
  RunResult result;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
    return result;
  }
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  // Standard input is a pipe whose other end is already closed: every read
  // meets its end at once, as with a closed input on POSIX. Kept open, it
  // never answers.
  HANDLE in_read = nullptr;
  HANDLE in_write = nullptr;
  if (!CreatePipe(&in_read, &in_write, &inherit, 0)) {
    CloseHandle(read_end);
    CloseHandle(write_end);
    return result;
  }
  SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
  if (input == Input::closed) {
    CloseHandle(in_write);
    in_write = nullptr;
  }

  std::wstring command = L"flowpack";
  for (const auto& arg : args) {
    command += L' ';
    append_quoted(command, wide(arg));
  }
  std::wstring program = fs::absolute(FLOWPACK_BINARY).wstring();
  std::wstring directory = fs::absolute(folder).wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = write_end;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // Under wine on a loaded machine a start now and then fails for want of
  // the wine server's attention; it is tried again before the run counts
  // as not started.
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             directory.c_str(), &startup, &process);
  }
  CloseHandle(write_end);
  CloseHandle(in_read);
  if (!started) {
    CloseHandle(read_end);
    if (in_write != nullptr) {
      CloseHandle(in_write);
    }
    return result;
  }
  std::string raw;
  std::thread reader([&] {
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(read_end, buf, sizeof buf, &got, nullptr) && got > 0) {
      raw.append(buf, got);
    }
  });
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout_seconds) * 1000) !=
      WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    result.timed_out = true;
  }
  reader.join();
  if (in_write != nullptr) {
    CloseHandle(in_write);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  result.status = result.timed_out ? -1 : static_cast<int>(code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  CloseHandle(read_end);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) {
      result.console.push_back(raw[i]);
    }
  }
  return result;
}

std::string argument_path(const fs::path& path) {
  return flowpack::name_of(fs::absolute(path).make_preferred());
}

// Windows sets no limit on the size of a process's files: the cases that
// need one are POSIX only, and this runs without it.
RunResult run_flowpack_with_file_size_limit(const fs::path& folder,
                                            const std::vector<std::string>& args, long) {
  return run_flowpack(folder, args);
}

#else

RunResult run_flowpack(const fs::path& folder, const std::vector<std::string>& args,
                       int timeout_seconds, Input input) {
  RunResult result;
  int out[2];
  if (::pipe(out) != 0) {
    return result;
  }
  // Standard input, when it stays open: the read end goes to the program,
  // the write end is held here, silent, until the program has ended.
  int in[2] = {-1, -1};
  if (input == Input::never_closes && ::pipe(in) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input == Input::never_closes) {
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, in[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
  } else {
    posix_spawn_file_actions_addclose(&actions, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<std::string> argv_text{"flowpack"};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  fs::path old = fs::current_path();
  fs::current_path(folder);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, FLOWPACK_BINARY, &actions, nullptr, argv.data(), environ);
  fs::current_path(old);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (in[0] >= 0) {
    ::close(in[0]);
  }
  if (rc != 0) {
    ::close(out[0]);
    if (in[1] >= 0) {
      ::close(in[1]);
    }
    return result;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  char buf[65536];
  for (;;) {
    pollfd pfd{out[0], POLLIN, 0};
    int ready = ::poll(&pfd, 1, 200);
    if (ready > 0) {
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) {
        break;
      }
      result.console.append(buf, static_cast<std::size_t>(n));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      result.timed_out = true;
      break;
    }
  }
  ::close(out[0]);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  if (in[1] >= 0) {
    ::close(in[1]);
  }
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return result;
}

std::string argument_path(const fs::path& path) {
  return fs::absolute(path).string();
}

RunResult run_flowpack_with_file_size_limit(const fs::path& folder,
                                            const std::vector<std::string>& args, long limit) {
  // With SIGXFSZ ignored a write past the limit fails (EFBIG) as on a full
  // disk; the child inherits both, this process takes its own back at once.
  struct rlimit old_limit {};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  struct sigaction ignore {
  }, old_action{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old_action);
  struct rlimit new_limit = old_limit;
  new_limit.rlim_cur = static_cast<rlim_t>(limit);
  ::setrlimit(RLIMIT_FSIZE, &new_limit);
  RunResult result = run_flowpack(folder, args);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &old_action, nullptr);
  return result;
}

#endif

TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::path base = fs::temp_directory_path();
  for (;;) {
    fs::path candidate = base / ("flowpack-" + std::to_string(random() % 1000000000000ULL));
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace flowpack_test
