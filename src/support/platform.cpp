/*
 * Implements the platform layer twice, chosen by _WIN32. On Windows each call converts names
 * between UTF-8 and wide text and goes through wide Win32 and runtime calls, and console output is
 * gathered in a pending string and written as wide text. On POSIX, names pass as bytes to fopen,
 * open and fseeko. Redirected standard input and output use stdio bytes on both systems.
 */
#include "support/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include "support/wide_text.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace flowpack {

namespace {

// A line from a byte stream: standard input that is a file or a pipe.
bool read_line_bytes(std::FILE* stream, std::string& line) {
  line.clear();
  char buf[4096];
  bool got_any = false;
  // fgets returns at most 4095 bytes at a time, so a long line arrives in pieces. Only a piece
  // ending in '\n' ends the line, and a '\r' before it is dropped so CRLF input reads like LF
  // input.
  while (std::fgets(buf, sizeof buf, stream) != nullptr) {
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
  // A last line without a line break still returns true; the next call finds nothing and returns
  // false.
  return got_any;
}

#ifdef _WIN32

// The wide string is built unit by unit from UTF-16, since wchar_t is 16 bits on Windows.
std::wstring wide(std::string_view text) {
  std::u16string units = utf8_to_utf16(text);
  return std::wstring(units.begin(), units.end());
}

std::string narrow(std::wstring_view text) {
  return utf16_to_utf8(std::u16string(text.begin(), text.end()));
}

bool is_console(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// Console output collects here and goes out as wide text when flushed.
std::string g_console_pending;

void write_console(std::string_view text) {
  std::wstring out = wide(text);
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  const wchar_t* data = out.data();
  std::size_t left = out.size();
  while (left > 0) {
    DWORD written = 0;
    // WriteConsoleW gets at most 8192 characters per call and may write fewer, so the loop
    // advances by what was written. On failure or zero progress the rest is dropped.
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 8192));
    if (!WriteConsoleW(handle, data, chunk, &written, nullptr) || written == 0) {
      return;
    }
    data += written;
    left -= written;
  }
}

#endif

}  // namespace

#ifdef _WIN32

std::vector<std::string> program_arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  // argc and argv are ignored. If splitting the wide command line fails, the list comes back
  // empty.
  wchar_t** wide_args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide_args == nullptr) {
    return args;
  }
  for (int i = 0; i < count; ++i) {
    args.push_back(narrow(wide_args[i]));
  }
  LocalFree(wide_args);
  return args;
}

std::filesystem::path path_of(std::string_view name) {
  return std::filesystem::path(wide(name));
}

std::string name_of(const std::filesystem::path& path) {
  return narrow(path.native());
}

std::FILE* open_file(std::string_view name, const char* mode) {
  return _wfopen(wide(name).c_str(), wide(mode).c_str());
}

bool seek_file(std::FILE* file, std::int64_t position) {
  return _fseeki64(file, position, SEEK_SET) == 0;
}

std::int64_t file_end(std::FILE* file) {
  // Leaves the stream at its end; the position there is the size.
  if (_fseeki64(file, 0, SEEK_END) != 0) {
    return -1;
  }
  return _ftelli64(file);
}

std::FILE* create_new_file(std::string_view name) {
  // _O_EXCL makes creation fail if the name exists, checked and created in one call. _O_BINARY
  // stops CRLF translation, and _O_NOINHERIT keeps the handle from child processes.
  const int fd = ::_wopen(wide(name).c_str(),
                          _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
  std::FILE* stream = fd < 0 ? nullptr : ::_fdopen(fd, "wb");
  // If the descriptor cannot become a stream it is closed, but the empty file just created stays.
  if (fd >= 0 && stream == nullptr) {
    ::_close(fd);
  }
  return stream;
}

void keep_standard_streams() {
  // A Windows process started without standard handles gets none that a
  // later open could take, so there is nothing to hold.
}

void rename_replacing(std::string_view from, std::string_view to, std::error_code& error) {
  // The runtime's rename refuses an existing target here.
  if (::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    error.clear();
  } else {
    error = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
  }
}

void write_standard_output(std::string_view text) {
  // Checked once per process; a redirected output gets the raw bytes.
  static const bool console = is_console(STD_OUTPUT_HANDLE);
  if (!console) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  g_console_pending.append(text);
  if (g_console_pending.size() >= (1 << 16)) {
    // Out up to the last whole character; the rest waits for more text.
    std::size_t cut = g_console_pending.size();
    // Walks back over continuation bytes and then one lead byte, so a UTF-8 sequence cut at the
    // end stays pending. For example, text ending in E2 82 moves cut back two bytes. A complete
    // last character is held back too and goes out with the next batch or at
    // flush_standard_output.
    while (cut > 0 && (static_cast<unsigned char>(g_console_pending[cut - 1]) & 0xC0) == 0x80) {
      --cut;
    }
    if (cut > 0 && static_cast<unsigned char>(g_console_pending[cut - 1]) >= 0xC0) {
      --cut;
    }
    write_console(std::string_view(g_console_pending).substr(0, cut));
    g_console_pending.erase(0, cut);
  }
}

// Console text gathered below the 64 KiB mark appears only when this is called.
void flush_standard_output() {
  if (!g_console_pending.empty()) {
    write_console(g_console_pending);
    g_console_pending.clear();
  }
  std::fflush(stdout);
}

bool read_standard_input_line(std::string& line) {
  static const bool console = is_console(STD_INPUT_HANDLE);
  if (!console) {
    return read_line_bytes(stdin, line);
  }
  line.clear();
  std::wstring typed;
  wchar_t buf[512];
  for (;;) {
    DWORD got = 0;
    // Reads up to 512 wide characters at a time until the text ends in a line feed, so a longer
    // line takes several reads.
    if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), buf, 512, &got, nullptr) || got == 0) {
      break;
    }
    typed.append(buf, got);
    if (typed.back() == L'\n') {
      break;
    }
  }
  // Ctrl+Z at the start of a line ends console input, as it does for files.
  if (typed.empty() || typed[0] == L'\x1A') {
    return false;
  }
  // Strips the carriage return and line feed the console leaves at the end.
  while (!typed.empty() && (typed.back() == L'\n' || typed.back() == L'\r')) {
    typed.pop_back();
  }
  line = narrow(typed);
  return true;
}

#else

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::filesystem::path path_of(std::string_view name) {
  return std::filesystem::path(std::string(name));
}

std::string name_of(const std::filesystem::path& path) {
  return path.native();
}

std::FILE* open_file(std::string_view name, const char* mode) {
  return std::fopen(std::string(name).c_str(), mode);
}

static_assert(sizeof(off_t) == 8, "file positions past 2 GB need an 8-byte off_t");

bool seek_file(std::FILE* file, std::int64_t position) {
  return ::fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

std::int64_t file_end(std::FILE* file) {
  if (::fseeko(file, 0, SEEK_END) != 0) {
    return -1;
  }
  return static_cast<std::int64_t>(::ftello(file));
}

std::FILE* create_new_file(std::string_view name) {
  // O_CLOEXEC keeps the descriptor from programs the run starts, and the umask narrows 0666.
  const int fd = ::open(std::string(name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  std::FILE* stream = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (fd >= 0 && stream == nullptr) {
    ::close(fd);
  }
  return stream;
}

void keep_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // F_GETFD failing with EBADF means the descriptor is closed; any other result leaves it as it
    // is.
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The lowest free descriptor is the closed one itself.
      int stand_in = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (stand_in >= 0 && stand_in != fd) {
        ::dup2(stand_in, fd);
        ::close(stand_in);
      }
    }
  }
}

void rename_replacing(std::string_view from, std::string_view to, std::error_code& error) {
  // POSIX rename replaces an existing target in one step, so no separate removal is needed.
  std::filesystem::rename(path_of(from), path_of(to), error);
}

void write_standard_output(std::string_view text) {
  // Bytes pass unchanged; stdio buffers them until flush_standard_output or exit.
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void flush_standard_output() {
  std::fflush(stdout);
}

bool read_standard_input_line(std::string& line) {
  return read_line_bytes(stdin, line);
}

#endif

}  // namespace flowpack
