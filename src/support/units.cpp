#include "support/units.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "support/console.h"
#include "support/file_names.h"
#include "support/file_replace.h"
#include "support/number_format.h"
#include "support/platform.h"
#include "support/text.h"

namespace flowpack {

namespace {

// Units are numbered from 1001: the console's "File Unit:" lines show them.
constexpr int k_first_unit = 1001;
constexpr int k_units = 1000;

struct FileUnit {
  int number = 0;
  bool open = false;
  std::FILE* stream = nullptr;
  // The name it was opened by, so that a second open of the same file by
  // this program can be noticed (and a failed close named).
  std::string name;
  // An output is written to a temporary file until it is closed.
  Replacement output;
  // The first failed write's reason (an errno value), 0 if none.
  int write_error = 0;
};

std::vector<FileUnit> g_main_units;
// A worker thread has units of its own while it converts a file, numbered as
// the main thread's, so that the file opens and closes on the units a
// one-at-a-time run would use. Plain pointers: nothing for a thread to
// destroy when it ends.
thread_local std::vector<FileUnit>* g_worker_units = nullptr;
// Where a worker thread holds the outputs it completed.
thread_local HeldOutputs* g_held = nullptr;

std::vector<FileUnit>& units_here() {
  return g_worker_units != nullptr ? *g_worker_units : g_main_units;
}

void number_units(std::vector<FileUnit>& units) {
  units.assign(k_units, FileUnit{});
  for (int k = 0; k < k_units; ++k) {
    units[static_cast<std::size_t>(k)].number = k_first_unit + k;
  }
}

// False for a run started with -b: a batch script, which nobody watches.
bool g_asks = true;
RunEnd g_run_end = nullptr;

// The run's end where the dialogue cannot go on.
[[noreturn]] void end_here(int status) {
  if (g_run_end != nullptr) {
    g_run_end(status);
  }
  close_all_units();
  console_flush();
  throw ProgramExit{status};
}

FileUnit* find_unit(int unit) {
  for (auto& entry : units_here()) {
    if (entry.number == unit) {
      return &entry;
    }
  }
  return nullptr;
}

bool same_file(const FileUnit& entry, const std::string& name) {
  std::error_code error;
  if (std::filesystem::equivalent(path_of(entry.name), path_of(name), error) && !error) {
    return true;
  }
  // A new output has no file under its own name until it is complete.
  if (entry.output.temp.empty()) {
    return false;
  }
  std::error_code ignored;
  return std::filesystem::absolute(path_of(entry.name), ignored).lexically_normal() ==
         std::filesystem::absolute(path_of(name), ignored).lexically_normal();
}

// The unit on which this program already has the named file open, or null:
// the same file under any name that leads to it.
FileUnit* unit_holding(const std::string& name) {
  for (auto& entry : units_here()) {
    if (entry.stream != nullptr && same_file(entry, name)) {
      return &entry;
    }
  }
  return nullptr;
}

// Closes the unit's stream without a word; an output it was writing is
// dropped, so no unfinished file is left. False when the close failed.
bool close_unfinished(FileUnit& entry) {
  bool closed = true;
  if (entry.stream != nullptr) {
    closed = std::fclose(entry.stream) == 0;
    entry.stream = nullptr;
  }
  abandon_replacement(entry.output);
  entry.output = Replacement{};
  entry.write_error = 0;
  return closed;
}

std::string reason_text(int error) {
  return std::generic_category().message(error);
}

// An open that a batch run cannot ask about ends the run the way a closed
// console does, with the system's word on why it failed.
[[noreturn]] void open_failed(std::string_view message, const std::string& name, int error) {
  console_write("\nERROR - " + std::string(message) + name + "\n        " + reason_text(error) +
                "\n");
  end_here(1);
}

// Prompt for another name; false when the console has no answer to give.
bool prompt_for_name(std::string& name) {
  console_write("\nCheck file exists and press enter or enter another file name: ");
  std::string answer;
  if (!console_read_line(answer)) {
    return false;
  }
  if (answer.size() > 80) {
    answer.resize(80);
  }
  std::string_view typed = trim(answer);
  if (typed.empty()) {
    console_write("\nNo file name entered.  Trying file again...\n");
  } else {
    name.assign(typed);
  }
  return true;
}

void open_output(FileUnit& entry, std::string& name) {
  for (;;) {
    name = clean_path(name);
    console_write("\nTrying to open file " + name + "...");
    if (FileUnit* other = unit_holding(name)) {
      if (!g_asks) {
        console_write("\nERROR - File already open in this run: " + name + "\n");
        end_here(1);
      }
      console_write("\n" + name + " is already open, close it? ");
      std::string answer;
      if (!console_read_line(answer)) {
        console_write("\nERROR - No answer at the prompt (input has ended); file already open: " +
                      name + "\n");
        end_here(1);
      }
      if (!answer.empty() && (answer[0] == 'Y' || answer[0] == 'y')) {
        // What the other unit wrote is replaced by this output anyway.
        if (!close_unfinished(*other)) {
          console_write("  Unable to close file.\n");
          end_here(1);
        }
      } else {
        if (!prompt_for_name(name)) {
          console_write("\nERROR - No answer at the prompt (input has ended); file already open: " +
                        name + "\n");
          end_here(1);
        }
        continue;
      }
    }
    for (;;) {
      Replacement output;
      if (begin_replacement(name, output)) {
        entry.stream = output.stream;
        entry.output = std::move(output);
        entry.write_error = 0;
        entry.name = name;
        console_write("OK.  File Unit:" + int_field(entry.number, 4) + "\n");
        return;
      }
      const int error = errno;
      console_write("Can't Open\n");
      if (!g_asks) {
        open_failed("Cannot open output file: ", name, error);
      }
      console_write(" \n Can't open: " + name + "\n        " + reason_text(error) +
                    "\n \n Another application or user maybe using it,\n" +
                    "    or the file's folder does not exist.\n If so, close the file or create "
                    "file path.\n");
      console_write("\n");
      if (!pause_with("Press Enter to Continue")) {
        open_failed("Cannot open output file: ", name, error);
      }
    }
  }
}

void open_input(FileUnit& entry, std::string& name) {
  for (;;) {
    name = clean_path(name);
    console_write("\nTrying to open file " + name + "...");
    std::error_code error;
    auto status = std::filesystem::status(path_of(name), error);
    if (std::filesystem::exists(status)) {
      std::FILE* stream = std::filesystem::is_directory(status) ? nullptr : open_file(name, "rb");
      if (stream == nullptr) {
        open_failed("Cannot read input file: ", name,
                    std::filesystem::is_directory(status) ? EISDIR : errno);
      }
      entry.stream = stream;
      entry.name = name;
      console_write("OK.\nOpened File Unit:" + int_field(entry.number, 4) + "\n");
      return;
    }
    console_write("\nCHECK 0008 - \"" + name + "\" cannot be found\n");
    if (!g_asks) {
      open_failed("Cannot open input file: ", name, ENOENT);
    }
    if (!prompt_for_name(name)) {
      console_write("\nERROR - No answer at the prompt (input has ended); file cannot be found: " +
                    name + "\n");
      end_here(1);
    }
  }
}

}  // namespace

void start_units() {
  close_all_units();
  g_asks = true;
  number_units(g_main_units);
}

void start_worker_units(HeldOutputs& held) {
  end_worker_units();
  g_worker_units = new std::vector<FileUnit>;
  number_units(*g_worker_units);
  g_held = &held;
}

void end_worker_units() {
  if (g_worker_units != nullptr) {
    close_all_units();
    delete g_worker_units;
    g_worker_units = nullptr;
  }
  g_held = nullptr;
}

void HeldOutputs::drop() {
  for (const HeldOutput& output : held_) {
    abandon_replacement(output.replacement);
  }
  held_.clear();
}

void finish_held_output(const HeldOutput& output) {
  std::string reason;
  if (!finish_replacement(output.replacement, reason)) {
    console_write("\nERROR - Could not write file: " + output.name + "\n        " + reason + "\n");
    end_here(1);
  }
}

LentOutput lend_output(int unit) {
  FileUnit* entry = find_unit(unit);
  if (entry == nullptr || !entry->open) {
    return {};
  }
  LentOutput lent{entry->number, std::move(entry->output), std::move(entry->name)};
  const int number = entry->number;
  *entry = FileUnit{};
  entry->number = number;
  return lent;
}

void take_output(LentOutput lent) {
  if (lent.number == 0) {
    return;
  }
  FileUnit* entry = g_worker_units != nullptr ? find_unit(lent.number) : nullptr;
  if (entry == nullptr) {
    abandon_replacement(lent.output);
    return;
  }
  entry->stream = lent.output.stream;
  entry->output = std::move(lent.output);
  entry->name = std::move(lent.name);
  entry->open = true;
}

void show_worker_text(std::string_view console, HeldOutputs& held) {
  std::size_t shown = 0;
  for (const HeldOutput& output : held.list()) {
    console_write(console.substr(shown, output.console_mark - shown));
    shown = output.console_mark;
    finish_held_output(output);
  }
  held.list().clear();
  console_write(console.substr(shown));
}

int open_unit(FileRole role, std::string_view name) {
  std::string working(trim(name));
  if (working.empty()) {
    console_write(std::string("\nEmpty filename specified.  Bailing out.  Please contact ") +
                  std::string(k_support_email) + ".\n");
    if (g_asks) {
      pause_with("Press Enter to Close");
    }
    console_flush();
    throw ProgramExit{1};
  }
  FileUnit* entry = nullptr;
  for (auto& candidate : units_here()) {
    if (!candidate.open) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) {
    console_write("No free file numbers.\n");
    console_flush();
    throw ProgramExit{1};
  }
  if (role == FileRole::output) {
    open_output(*entry, working);
  } else {
    open_input(*entry, working);
  }
  entry->open = true;
  return entry->number;
}

void close_unit(int& unit) {
  FileUnit* entry = find_unit(unit);
  if (entry == nullptr) {
    return;
  }
  if (entry->open) {
    if (entry->stream != nullptr) {
      // A full disk shows itself here at the latest: never report success
      // then, and never let the unfinished file take the output's name.
      int error = entry->write_error;
      bool failed = std::ferror(entry->stream) != 0;
      if (std::fclose(entry->stream) != 0) {
        failed = true;
        error = error != 0 ? error : errno;
      }
      entry->stream = nullptr;
      std::string reason;
      if (failed) {
        reason = reason_text(error != 0 ? error : EIO);
      } else if (g_held != nullptr) {
        g_held->list().push_back(
            HeldOutput{entry->output, entry->name, console_captured_size()});
      } else if (!finish_replacement(entry->output, reason)) {
        failed = true;
      }
      if (failed) {
        close_unfinished(*entry);
        entry->open = false;
        console_write("\nERROR - Could not write file: " + entry->name + "\n        " + reason +
                      "\n");
        end_here(1);
      }
      entry->output = Replacement{};
    }
    console_write("...Closed File Unit:" + int_field(unit, 4) + "\n");
    unit = 0;
  }
  entry->open = false;
}

void note_write_error(std::FILE* stream, int error) {
  for (auto& entry : units_here()) {
    if (entry.stream == stream && entry.stream != nullptr) {
      if (entry.write_error == 0) {
        entry.write_error = error;
      }
      return;
    }
  }
}

void close_all_units() {
  for (auto& entry : units_here()) {
    close_unfinished(entry);
    entry.open = false;
  }
}

std::FILE* unit_stream(int unit) {
  FileUnit* entry = find_unit(unit);
  return entry != nullptr && entry->open ? entry->stream : nullptr;
}

bool pause_with(std::string_view text) {
  std::string answer;
  for (;;) {
    console_write(std::string(text) + "\n");
    if (!console_read_line(answer)) {
      return false;
    }
    if (answer.empty()) {
      return true;
    }
  }
}

void set_dialogue_asks(bool asks) {
  g_asks = asks;
}

bool dialogue_asks() {
  return g_asks;
}

void set_run_end(RunEnd end) {
  g_run_end = end;
}

bool on_worker_units() {
  return g_worker_units != nullptr;
}

}  // namespace flowpack
