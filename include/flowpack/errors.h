#pragma once
// The faults flowpack reports, as values: the library throws them to its
// caller, and the program prints their text and ends with status 1.

#include <stdexcept>
#include <string>

namespace flowpack {

// Every fault the library reports. `what()` is the message without the
// "ERROR - " the program puts before it and without line breaks.
class Error : public std::runtime_error {
 public:
  // `console_text` is the text the program prints for the fault, line
  // breaks included.
  Error(std::string message, std::string console_text);
  const std::string& console_text() const { return console_text_; }

 private:
  std::string console_text_;
};

// An input whose content cannot be read as its kind: the file, the line
// number (0 for the file as a whole or a binary file) and, where the fault
// is on the line read last, the line's text (trailing blanks removed).
class InputError : public Error {
 public:
  InputError(std::string message, std::string console_text, std::string file, long line,
             std::string text);
  const std::string& file() const { return file_; }
  long line() const { return line_; }
  const std::string& text() const { return text_; }

 private:
  std::string file_;
  long line_ = 0;
  std::string text_;
};

// A table of the input kind that would grow past its limit (10000 series or
// values of the older fixed-table formats, say).
class LimitError : public Error {
 public:
  using Error::Error;
};

// A file that could not be opened or read: the system's reason is in the
// message.
class FileError : public Error {
 public:
  FileError(std::string message, std::string console_text, std::string file);
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

}  // namespace flowpack
