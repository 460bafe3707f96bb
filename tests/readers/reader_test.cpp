#include "readers/reader.h"

#include <gtest/gtest.h>

#include "../console_fixture.h"
#include "readers/error_place.h"
#include "support/line_reader.h"

namespace flowpack {
namespace {

TEST(ErrorPlace, NamesTheFileTheLineAndItsText) {
  const std::string long_text = "1" + std::string(98, ' ') + "23456";
  const std::string exact = long_text.substr(0, 100);
  const struct {
    std::string_view file;
    long line;
    const char* text;  // nullptr: the text is not at hand
    std::string place;
  } cases[] = {
      {"Q100_Meta.out", 34, "     10.0    0.83  x.42   ",
       "   Q100_Meta.out, line 34: \"     10.0    0.83  x.42\"\n"},
      // Cut after 100 characters, however long the line.
      {"a.q", 7, long_text.c_str(), "   a.q, line 7: \"" + exact + "...\"\n"},
      {"a.q", 7, exact.c_str(), "   a.q, line 7: \"" + exact + "\"\n"},
      {"dir/a.q", 3, "", "   dir/a.q, line 3: \"\"\n"},
      {"a.q", 12, nullptr, "   a.q, line 12\n"},    // a line past the one read last
      {"storm.int", 0, nullptr, "   storm.int\n"},  // the file as a whole (binary)
      {"", 5, "x", ""},                             // no file name, no place
  };
  for (const auto& c : cases) {
    std::string_view text = c.text == nullptr ? std::string_view{} : c.text;
    EXPECT_EQ(error_place(c.file, c.line, c.text == nullptr ? nullptr : &text), c.place)
        << c.file << " " << c.line;
  }
}

class InputError : public flowpack_test::ConsoleTest {};

TEST_F(InputError, TheMessageKeepsItsTextAndGetsThePlaceBelow) {
  LineReader lines(std::string_view("title\n  1.0  x.5\n"));
  lines.set_name("in.txt");
  std::string_view line;
  lines.next(line);
  lines.next(line);
  EXPECT_EQ(flowpack_test::run_to_end([&] { read_error(lines); }), 1);
  EXPECT_EQ(console.substr(0, console.find("\nPress Enter")),
            "ERROR - Reading input file at line           2\n"
            "   in.txt, line 2: \"  1.0  x.5\"\n");
  console.clear();
  EXPECT_EQ(flowpack_test::run_to_end([&] { expected_after_line(lines, 1, "A value line"); }), 1);
  EXPECT_EQ(console.substr(0, console.find("\nPress Enter")),
            "\nERROR - A value line expected after line 1\n   in.txt, line 1\n");
}

}  // namespace
}  // namespace flowpack
