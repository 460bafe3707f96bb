#include "support/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../run_flowpack.h"
#include "support/platform.h"

namespace flowpack {
namespace {

// A file holding the text, for the reader to read in blocks.
struct TextFile {
  explicit TextFile(const std::string& text) {
    std::filesystem::path path = folder.path() / "text";
    flowpack_test::write_file(path, text);
    stream = open_file(name_of(path), "rb");
  }
  ~TextFile() { std::fclose(stream); }
  flowpack_test::TempFolder folder;
  std::FILE* stream = nullptr;
};

std::vector<std::string> all_lines(LineReader& reader) {
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) {
    lines.emplace_back(line);
  }
  return lines;
}

TEST(LineReader, SplitsLinesWhateverTheEndings) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nlast", {"a", "last"}},  // the last line counts without a line break
      {"a\n\n\nb", {"a", "", "", "b"}},
      {"", {}},
      {"x\r\r\n", {"x\r"}},  // only the carriage return before the line feed goes
  };
  for (const auto& c : cases) {
    TextFile file(c.text);
    LineReader reader(file.stream, 16);
    EXPECT_EQ(all_lines(reader), c.lines);
    LineReader from_memory(c.text, 16);
    EXPECT_EQ(all_lines(from_memory), c.lines);
  }
}

TEST(LineReader, ReadsLinesLongerThanItsBufferWhole) {
  // Each long line differs in its last characters, so a cut or a lost
  // refill shows; the buffer of 1000 bytes has to grow several times.
  const std::string long_line = std::string(25000, 'x') + "98765";
  const std::string exact(1000, 'y');  // exactly the starting buffer
  TextFile file("first\n" + long_line + "\r\nafter\n" + exact + "\n" + long_line + "z");
  LineReader reader(file.stream, 1000);
  auto lines = all_lines(reader);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], long_line);
  EXPECT_EQ(lines[2], "after");
  EXPECT_EQ(lines[3], exact);
  EXPECT_EQ(lines[4], long_line + "z");  // the last line, without a line break
  EXPECT_EQ(reader.line_number(), 5);

  // A long line stepped back over and read again after a rewind is whole too.
  reader.rewind();
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  ASSERT_TRUE(reader.next(line));
  reader.step_back();
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, long_line);
}

TEST(LineReader, StepsBackOneLineAndRewinds) {
  std::string text;
  for (int i = 1; i <= 5000; ++i) {
    text += "line " + std::to_string(i) + "\n";
  }
  TextFile file(text);
  LineReader from_file(file.stream, 64);
  LineReader from_memory(text, 64);
  for (LineReader* reader : {&from_file, &from_memory}) {
    std::string_view line;
    for (int i = 0; i < 3000; ++i) {
      ASSERT_TRUE(reader->next(line));
    }
    EXPECT_EQ(line, "line 3000");
    reader->step_back();
    EXPECT_EQ(reader->line_number(), 2999);
    ASSERT_TRUE(reader->next(line));
    EXPECT_EQ(line, "line 3000");
    EXPECT_EQ(reader->line_number(), 3000);
    ASSERT_TRUE(reader->next(line));
    EXPECT_EQ(line, "line 3001");
    reader->rewind();
    EXPECT_EQ(reader->line_number(), 0);
    ASSERT_TRUE(reader->next(line));
    EXPECT_EQ(line, "line 1");
  }
}

}  // namespace
}  // namespace flowpack
