#include "support/file_replace.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

#include "support/platform.h"

namespace fs = std::filesystem;

namespace flowpack {

namespace {

fs::path temp_name_in(const fs::path& folder) {
  // Some runtimes give a fixed sequence from random_device; the clock makes
  // two runs started together differ anyway, and the exclusive create below
  // settles any clash that remains. Threads draw from generators of their own.
  thread_local std::mt19937_64 generator(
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
  fs::path target = path_of(name);
  if (fs::is_symlink(target, error)) {
    fs::path resolved = fs::canonical(target, error);
    if (!error) {
      target = resolved;
    }
  }
  out.target = name_of(target);

  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) {
      errno = EISDIR;
      return false;
    }
    if (!fs::is_regular_file(status)) {
      out.stream = open_file(out.target, "wb");
      return out.stream != nullptr;
    }
    // Opening for appending changes nothing, yet fails exactly where
    // opening to replace the contents would.
    std::FILE* probe = open_file(out.target, "ab");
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
    const std::string temp = name_of(temp_name_in(folder));
    out.stream = create_new_file(temp);
    if (out.stream != nullptr) {
      out.temp = temp;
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
  const fs::file_status earlier = fs::status(path_of(replacement.target), error);
  if (!error && fs::is_regular_file(earlier)) {
    fs::permissions(path_of(replacement.temp), earlier.permissions(), error);
  }
  rename_replacing(replacement.temp, replacement.target, error);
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
    fs::remove(path_of(replacement.temp), ignored);
  }
}

}  // namespace flowpack
