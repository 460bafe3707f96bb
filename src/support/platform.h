#pragma once
// Everything that differs between Windows and POSIX systems, in one place.
// Inside flowpack a name is text: UTF-8 on Windows, converted from and to the
// system's wide names here at the edge, and on POSIX the bytes the system
// gives, unchanged. Every file is opened and every folder searched through
// the path made here, and the console goes through the routines below.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace flowpack {

#ifdef _WIN32
// '\' separates folders as well as '/', a drive letter may lead a name, file
// names compare without regard to letter case, and '/' always starts a switch.
inline constexpr bool k_windows = true;
#else
inline constexpr bool k_windows = false;
#endif

// The process's arguments, the program path first. On Windows they are taken
// from the wide command line (whatever argc and argv hold), as UTF-8.
std::vector<std::string> program_arguments(int argc, char** argv);

// The file-system path of a name, and the name of a path.
std::filesystem::path path_of(std::string_view name);
std::string name_of(const std::filesystem::path& path);

// std::fopen by name: the one place a file stream is opened. An input opened
// this way may be held open by another program at the same time.
std::FILE* open_file(std::string_view name, const char* mode);

// Moves a stream opened by open_file to a byte position from the start, and
// tells where its end is; both in 8 bytes, since model results pass 2 GB.
// False (or -1) when the system refuses.
bool seek_file(std::FILE* file, std::int64_t position);
std::int64_t file_end(std::FILE* file);

// A new file opened for writing; null (errno EEXIST among others) when a file
// of that name exists already, so two runs never share a temporary file.
std::FILE* create_new_file(std::string_view name);

// Renames `from` over `to`, replacing a file of that name in one step.
void rename_replacing(std::string_view from, std::string_view to, std::error_code& error);

// Gives every closed standard stream a harmless stand-in (the null device), so
// that no file the run opens can take its place: a script that closes
// standard input must not have prompts answered from an input file, nor
// console text land in an output. Called once at start-up.
void keep_standard_streams();

// Standard output and input. On a Windows console the text goes out and
// comes in as wide characters, so that names show and are typed as they are;
// written to a file or a pipe, the bytes pass unchanged.
void write_standard_output(std::string_view text);
void flush_standard_output();
// One line without its line break; false once the input has ended (a last
// line without a line break still comes first).
bool read_standard_input_line(std::string& line);

}  // namespace flowpack
