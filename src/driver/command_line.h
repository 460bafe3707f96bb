#pragma once
// Reading the command line into the run's options and input list, with the
// checks of switch combinations and the usage text.

#include <string>
#include <vector>

#include "store/run_options.h"

namespace flowpack {

struct CommandLine {
  // A large file is parsed on the threads the run leaves idle: every one of
  // -j for a lone file, for the last files of a pattern those the others no
  // longer need.
  RunOptions options = [] {
    RunOptions program;
    program.parse_threads = 0;
    return program;
  }();
  std::vector<std::string> inputs;  // file names or wildcard patterns, in order
  bool show_usage = false;
  bool usage_is_error = false;  // a wrong command line, not just an empty one
  // A switch matched no name: it was ignored, and the run ends with status 1
  // so that a script notices the typo.
  bool unknown_switch = false;
};

// A question an argument asks ("--version") is answered with nothing
// else around it, the banner included, so that scripts can read the answer.
// True when it was one; the run then ends with status 0.
bool answer_question(const std::vector<std::string>& args);

// True when the arguments hold the batch switch (-b). Known before the
// command line is read, so that an error met while reading it does not wait
// for Enter in a batch run either.
bool batch_requested(const std::vector<std::string>& args);

// Reads the arguments after the program path (argv[1..]). Writes the
// messages of wrong switches; ends the run on an unreadable value.
CommandLine parse_command_line(const std::vector<std::string>& args);

// Ends the run, with its message, when the switches ask for a run that
// cannot be done (-rorb without -dt); checked once no usage text is due.
void refuse_impossible_run(const CommandLine& cl);

// The usage text, line by line.
std::string usage_text();

}  // namespace flowpack
