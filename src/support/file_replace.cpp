#include "support/file_replace.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace flowpack {

namespace {

// A new file opened for writing; null (errno EEXIST among others) when a
// file of that name exists already, so two runs never share a temporary file.
std::FILE* create_new_file(const fs::path& name) {
#ifdef _WIN32
  const int fd = ::_wopen(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
  std::FILE* stream = fd < 0 ? nullptr : ::_fdopen(fd, "wb");
  if (fd >= 0 && stream == nullptr) {
    ::_close(fd);
  }
#else
  const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  std::FILE* stream = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (fd >= 0 && stream == nullptr) {
    ::close(fd);
  }
#endif
  return stream;
}

// Renames `from` over `to`, replacing a file of that name in one step.
void rename_over(const fs::path& from, const fs::path& to, std::error_code& error) {
#ifdef _WIN32
  // The rename of the runtime refuses an existing target on Windows.
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    error.clear();
  } else {
    error = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
  }
#else
  fs::rename(from, to, error);
#endif
}

fs::path temp_name_in(const fs::path& folder) {
  // Some runtimes give a fixed sequence from random_device; the clock makes
  // two runs started together differ anyway, and the exclusive create below
  // settles any clash that remains.
  static std::mt19937_64 generator(
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  static constexpr char k_hex[] = "0123456789abcdef";
  std::uint64_t bits = generator();
  std::string name = ".flowpack-";
  for (int i = 0; i < 16; ++i) {
    name.push_back(k_hex[bits & 15]);
    bits >>= 4;
  }
  name += ".tmp";
  return folder / name;
}

}  // namespace

bool begin_replacement(const std::string& name, Replacement& out) {
  out = Replacement{};
  std::error_code error;
  fs::path target = name;
  if (fs::is_symlink(target, error)) {
    fs::path resolved = fs::canonical(target, error);
    if (!error) {
      target = resolved;
    }
  }
  out.target = target.string();

  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) {
      return false;
    }
    if (!fs::is_regular_file(status)) {
      out.stream = std::fopen(out.target.c_str(), "wb");
      return out.stream != nullptr;
    }
    // Opening for appending changes nothing, yet fails exactly where
    // opening to replace the contents would.
    std::FILE* probe = std::fopen(out.target.c_str(), "ab");
    if (probe == nullptr) {
      return false;
    }
    std::fclose(probe);
  }

  fs::path folder = target.parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path temp = temp_name_in(folder);
    out.stream = create_new_file(temp);
    if (out.stream != nullptr) {
      out.temp = temp.string();
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

bool finish_replacement(const Replacement& replacement, std::string& reason) {
  if (replacement.temp.empty()) {
    return true;
  }
  std::error_code error;
  // The new file keeps the permissions the earlier one had.
  const fs::file_status earlier = fs::status(replacement.target, error);
  if (!error && fs::is_regular_file(earlier)) {
    fs::permissions(replacement.temp, earlier.permissions(), error);
  }
  rename_over(replacement.temp, replacement.target, error);
  if (error) {
    reason = error.message();
    abandon_replacement(replacement);
    return false;
  }
  return true;
}

void abandon_replacement(const Replacement& replacement) {
  if (!replacement.temp.empty()) {
    std::error_code ignored;
    fs::remove(replacement.temp, ignored);
  }
}

}  // namespace flowpack
