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

TEST(LineReader, SkipsToALineAsReadingEveryLineWould) {
  // Lines of many lengths (some longer than a small buffer, some blank, a
  // few with a carriage return) so that lines end on both sides of every
  // block the skip counts in bulk; the last line has no line break.
  std::string text;
  unsigned state = 7;
  for (int i = 1; i <= 3000; ++i) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = (state >> 8) % (i % 97 == 0 ? 1500 : 300);
    text += std::to_string(i) + std::string(length, i % 2 == 0 ? ' ' : 'x');
    text += i % 13 == 0 ? "\r\n" : "\n";
  }
  text += "last";
  // Each target is skipped to from the line reached before it; 3001 is the
  // last line, past it the file ends. A step back before a skip is undone
  // by it.
  const long targets[] = {0, 1, 1, 2, 240, 241, 1000, 2999, 3001, 3001, 3005};
  for (std::size_t block : {std::size_t{64}, std::size_t{1000}, std::size_t{1} << 20}) {
    for (bool step_back : {false, true}) {
      SCOPED_TRACE(testing::Message() << "block " << block << (step_back ? ", stepped back" : ""));
      TextFile file(text);
      LineReader skipping(file.stream, block);
      LineReader reading(text, block);
      std::string_view line;
      for (long target : targets) {
        if (step_back) {
          skipping.step_back();
          reading.step_back();
        }
        bool read = true;
        while (read && reading.line_number() < target) {
          read = reading.next(line);
        }
        EXPECT_EQ(skipping.skip_to(target), read) << target;
        EXPECT_EQ(skipping.line_number(), reading.line_number()) << target;
        EXPECT_EQ(skipping.current(), reading.current()) << target;
      }
      std::string_view after;
      EXPECT_FALSE(skipping.next(after));
    }
  }
  // Skipping ahead, then reading on, gives the same lines.
  LineReader skipping(text, 64);
  LineReader reading(text, 64);
  ASSERT_TRUE(skipping.skip_to(1700));
  std::string_view line;
  while (reading.line_number() < 1700) {
    ASSERT_TRUE(reading.next(line));
  }
  std::vector<std::string> rest = all_lines(skipping);
  EXPECT_EQ(rest, all_lines(reading));
  EXPECT_EQ(rest.back(), "last");
}

// The lines of a copied text as a reader hands them out, each with "\n".
std::string lines_read_back(std::vector<char> copied) {
  LineReader again(std::move(copied));
  std::string lines;
  std::string_view line;
  while (again.next(line)) {
    lines += std::string(line) + "\n";
  }
  return lines;
}

TEST(LineReader, CopiesOrPassesOverLinesUpToAMarkedOneAsReadingEveryLineWould) {
  // Marked lines ('#' first) among lines of many lengths, a '#' inside a
  // line, carriage returns, a last line without a line break; and a text
  // whose last line is itself marked.
  std::string text;
  unsigned state = 11;
  for (int i = 1; i <= 2000; ++i) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = (state >> 8) % (i % 89 == 0 ? 900 : 120);
    text += (i % 37 == 0 ? "#" : "") + std::to_string(i) + std::string(length, 'x') + "#x";
    text += i % 11 == 0 ? "\r\n" : "\n";
  }
  for (const std::string& whole : {text + "last", text + "#last", text}) {
    for (std::size_t block : {std::size_t{16}, std::size_t{500}, std::size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << "block " << block << ", " << whole.size());
      TextFile file(whole);
      TextFile same(whole);
      LineReader copying(file.stream, block);
      // Passes over the same lines without copying them.
      LineReader skipping(same.stream, block);
      LineReader reading(whole, block);
      std::string_view line;
      std::string expected;
      std::vector<char> copied;
      bool more = true;
      while (more) {
        // Read every line up to the next marked one.
        expected.clear();
        copied.clear();
        bool marked = false;
        while (reading.next(line)) {
          if (!line.empty() && line[0] == '#') {
            marked = true;
            break;
          }
          expected += std::string(line) + "\n";
        }
        EXPECT_EQ(copying.copy_lines_before('#', copied), marked);
        EXPECT_EQ(skipping.skip_lines_before('#'), marked);
        EXPECT_EQ(lines_read_back(std::move(copied)), expected);
        if (marked) {
          ASSERT_TRUE(copying.next(line));
          EXPECT_EQ(line, reading.current());
          ASSERT_TRUE(skipping.next(line));
          EXPECT_EQ(line, reading.current());
          // Where the marked line begins, whichever way it was reached.
          const std::int64_t offset = reading.line_offset();
          EXPECT_EQ(whole.compare(static_cast<std::size_t>(offset), line.size(), line), 0);
          EXPECT_TRUE(offset == 0 || whole[static_cast<std::size_t>(offset) - 1] == '\n');
          EXPECT_EQ(copying.line_offset(), offset);
          EXPECT_EQ(skipping.line_offset(), offset);
        } else {
          EXPECT_EQ(copying.current(), reading.current());
          more = false;
        }
        EXPECT_EQ(copying.line_number(), reading.line_number());
        EXPECT_EQ(skipping.line_number(), reading.line_number());
      }
      EXPECT_FALSE(copying.next(line));
    }
  }
}


// copy_lines hands on exactly the lines next() would give, by count, with
// the same line numbers and current line, whatever the block cuts; a line
// stepped back to comes first.
TEST(LineReader, CopiesCountedLinesAsReadingThemWould) {
  std::string text;
  unsigned state = 7;
  for (int i = 1; i <= 1500; ++i) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = (state >> 8) % (i % 97 == 0 ? 700 : 90);
    text += std::to_string(i) + std::string(length, 'y');
    text += i % 13 == 0 ? "\r\r\n" : i % 7 == 0 ? "\r\n" : i % 5 == 0 ? "\n\n" : "\n";
  }
  for (const std::string& whole : {text + "last", text}) {
    for (std::size_t block : {std::size_t{16}, std::size_t{300}, std::size_t{1} << 20}) {
      SCOPED_TRACE(testing::Message() << "block " << block << ", " << whole.size());
      TextFile file(whole);
      TextFile same(whole);
      LineReader copying(file.stream, block);
      // Passes over the same lines without copying them.
      LineReader skipping(same.stream, block);
      LineReader reading(whole, block);
      std::string_view line;
      ASSERT_TRUE(copying.next(line));
      ASSERT_TRUE(reading.next(line));
      copying.step_back();
      reading.step_back();
      for (long count = 1;; count = count % 40 + 3) {
        std::vector<char> copied;
        std::string expected;
        long left = count;
        while (left > 0 && reading.next(line)) {
          expected += std::string(line) + "\n";
          --left;
        }
        EXPECT_EQ(copying.copy_lines(count, copied), left == 0);
        EXPECT_EQ(lines_read_back(std::move(copied)), expected);
        EXPECT_EQ(copying.line_number(), reading.line_number());
        EXPECT_EQ(copying.current(), reading.current());
        if (left > 0) {
          break;
        }
      }
      EXPECT_FALSE(copying.next(line));
    }
  }
}

}  // namespace
}  // namespace flowpack
