/*
 * Turns the console text of an error into a one-line exception message, and builds the error
 * types, which keep both the message and the text.
 */
#include "support/errors.h"

#include <utility>

namespace flowpack {

namespace {

std::string_view without_blanks(std::string_view text) {
  // Text made only of blanks, carriage returns and line breaks yields an empty view.
  const std::size_t first = text.find_first_not_of(" \r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \r\n") - first + 1);
}

}  // namespace

std::string message_of(std::string_view printed) {
  std::string_view text = without_blanks(printed);
  // Only one label is removed, and only at the very start.
  for (std::string_view label : {"ERROR - ", "WARNING - "}) {
    if (text.substr(0, label.size()) == label) {
      text.remove_prefix(label.size());
      break;
    }
  }
  std::string message;
  message.reserve(text.size());
  bool line_break = false;
  for (char c : text) {
    // A run of breaks becomes a single space, so "A\r\nB" gives "A B". Breaks at either end were
    // trimmed before this loop.
    if (c == '\n' || c == '\r') {
      line_break = true;
      continue;
    }
    if (line_break) {
      message += ' ';
      line_break = false;
    }
    message += c;
  }
  return message;
}

Error::Error(std::string message, std::string console_text)
    : std::runtime_error(std::move(message)), console_text_(std::move(console_text)) {}

InputError::InputError(std::string message, std::string console_text, std::string file, long line,
                       std::string text)
    : Error(std::move(message), std::move(console_text)),
      file_(std::move(file)),
      line_(line),
      text_(std::move(text)) {}

FileError::FileError(std::string message, std::string console_text, std::string file)
    : Error(std::move(message), std::move(console_text)), file_(std::move(file)) {}

}  // namespace flowpack
