#include "support/output_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace flowpack {
namespace {

std::string written(void (*fill)(OutputFile&)) {
  std::FILE* stream = std::tmpfile();
  {
    OutputFile out(stream);
    fill(out);
  }
  std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  std::size_t got = std::fread(text.data(), 1, text.size(), stream);
  text.resize(got);
  std::fclose(stream);
  return text;
}

TEST(OutputFile, CellsRecordsAndQuoting) {
  EXPECT_EQ(written([](OutputFile& f) {
              f.text(std::string_view{});  // an empty view without a buffer is harmless
              f.quoted("Node \"7\"");
              f.fixed_cell(1.5f, 12, 3);
              f.blank_cell(4);
              f.end_record();
            }),
            "\"Node \"\"7\"\"\",       1.500,    \r\n");
}

TEST(OutputFile, LongOutputsSurviveBlockBoundaries) {
  std::string text = written([](OutputFile& f) {
    for (int i = 0; i < 200000; ++i) {
      f.integer(i, 10);
      f.end_record();
    }
  });
  ASSERT_EQ(text.size(), 200000u * 12);
  EXPECT_EQ(text.substr(12 * 199999), "    199999\r\n");
}

// A part formatted in memory grows past its first capacity, long text
// included, and is written after what its file held, in its place.
TEST(OutputFile, PartsInMemoryWrittenInTheirPlace) {
  std::string text = written([](OutputFile& f) {
    OutputFile part(OutputFile::InMemory{}, 16);
    f.text("head,");
    part.integer(7, 4);
    part.text(std::string(700000, 'x'));  // longer than half a file's block
    part.end_record();
    f.formatted(part.contents());
    part.clear();
    part.text("tail");
    f.formatted(part.contents());
  });
  EXPECT_EQ(text, "head,   7" + std::string(700000, 'x') + "\r\ntail");
}

}  // namespace
}  // namespace flowpack
