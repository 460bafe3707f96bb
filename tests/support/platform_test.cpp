/*
 * Writes two files with names beyond ASCII into a folder whose own name is beyond ASCII, finds
 * them again with a wildcard pattern, and reads each back by the path it was found under. Each
 * file holds its own name as text, so a mix-up of names, paths or encodings shows as a mismatch
 * between what was found and what was read.
 */
#include "support/platform.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "../run_flowpack.h"
#include "support/file_search.h"

namespace flowpack {
namespace {

// A name beyond ASCII is written, found by a pattern, and read back by the
// same text on every system.
TEST(Platform, NamesBeyondAsciiAreOpenedAndFoundAsTheyAre) {
  flowpack_test::TempFolder tmp;
  const std::string folder = name_of(tmp.path()) + "/Café Creek";
  std::filesystem::create_directories(path_of(folder));
  for (const char* name : {"Überlauf_Meta.out", "Rivière €–1_Meta.out"}) {
    std::FILE* out = open_file(folder + "/" + name, "wb");
    ASSERT_NE(out, nullptr) << name;
    std::fputs(name, out);
    std::fclose(out);
  }
  std::vector<FoundFile> found;
  ASSERT_TRUE(find_files(folder + "/*_Meta.out", found));
  ASSERT_EQ(found.size(), 2u);
  // The expected order puts the name starting with R before the one starting with Ü, as their
  // bytes sort.
  EXPECT_EQ(found[0].name, "Rivière €–1_Meta.out");
  EXPECT_EQ(found[1].name, "Überlauf_Meta.out");
  for (const auto& file : found) {
    EXPECT_TRUE(file_exists(file.path));
    std::FILE* in = open_file(file.path, "rb");
    ASSERT_NE(in, nullptr) << file.path;
    char text[64] = {};
    std::fread(text, 1, sizeof text - 1, in);
    std::fclose(in);
    EXPECT_EQ(std::string(text), file.name);
  }
  // Turning the name into a path and back must give the same text.
  EXPECT_EQ(name_of(path_of(folder)), folder);
}

}  // namespace
}  // namespace flowpack
