#pragma once
// Outputs replace their final name only once they are complete: each is
// written to a temporary file in its destination folder and renamed over the
// final name after it was written and closed without error. An earlier file
// of that name is left exactly as it was by a run that fails or is stopped
// midway; at most a temporary file remains after a killed run. Every
// file-system call of this scheme is here.

#include <cstdio>
#include <string>

namespace flowpack {

struct Replacement {
  std::FILE* stream = nullptr;
  // The file being written, ".flowpack-<16 hex digits>.tmp" beside the
  // target: hidden from wildcard searches on POSIX and never an output name.
  // Empty when the output is written in place (a device such as /dev/null).
  std::string temp;
  // What the temporary file replaces: the final name, or the file a symbolic
  // link of that name leads to, so the link stays as it was.
  std::string target;
};

// Opens the temporary file for an output named `name`. False when the name
// could not be replaced, found now rather than at the rename: its folder is
// missing or not writable, or an existing file of that name cannot be
// written to (read-only, held by another program, a folder). errno then
// holds the reason.
bool begin_replacement(const std::string& name, Replacement& out);

// Renames the closed temporary file over its target. False, with the
// system's reason and the temporary file removed, when that fails.
bool finish_replacement(const Replacement& replacement, std::string& reason);

// Removes the temporary file of an output that was not completed.
void abandon_replacement(const Replacement& replacement);

}  // namespace flowpack
