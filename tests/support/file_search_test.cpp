/*
 * Tests the file search support in two parts. wildcard_match is checked against a table of
 * patterns and names, with letter case counting by platform. find_files is checked against a
 * temporary folder holding files and a subfolder: which entries it returns, their order, their
 * full paths, and when it fails rather than returning an empty result.
 */
#include "support/file_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../run_flowpack.h"
#include "support/platform.h"

namespace flowpack {
namespace {

TEST(FileSearch, WildcardMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.out", "run1.out", true},
      {"*.out", "run1.out.bak", false},
      {"Q100*.out", "Q100_30m.out", true},
      {"run?.out", "run1.out", true},
      {"run?.out", "run12.out", false},
      {"*", "", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYc_", false},
      {"[ab].out", "[ab].out", true},  // '[' is plain
      {"**x", "yyx", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
  // Letter case counts on POSIX only.
  EXPECT_EQ(wildcard_match("Q100*.out", "q100_30m.out"), k_windows);
  // On Windows case is ignored both ways: an upper-case pattern matches a mixed-case name and the
  // reverse.
  EXPECT_EQ(wildcard_match("*_META.OUT", "q100_Meta.out"), k_windows);
  EXPECT_EQ(wildcard_match("*_Meta.out", "q100_META.OUT"), k_windows);
}

TEST(FileSearch, FindsRegularFilesInThePatternFolderInNameOrder) {
  flowpack_test::TempFolder tmp;
  auto dir = tmp.path() / "data";
  std::filesystem::create_directories(dir / "c.out");  // a folder never matches
  for (const char* name : {"b.out", "a.out", ".hidden.out", "a.txt"}) {
    // The files are made out of name order, with b before a, so the expected order must come from
    // sorting rather than from creation.
    std::ofstream(dir / name) << "x";
  }
  std::vector<FoundFile> found;
  ASSERT_TRUE(find_files((dir / "*.out").string(), found));
  // POSIX keeps names starting with '.' from patterns that do not; Windows does not.
  std::vector<std::string> names;
  for (const auto& file : found) {
    names.push_back(file.name);
  }
  const std::vector<std::string> expected =
      k_windows ? std::vector<std::string>{".hidden.out", "a.out", "b.out"}
                : std::vector<std::string>{"a.out", "b.out"};
  EXPECT_EQ(names, expected);
  ASSERT_FALSE(found.empty());
  // Each entry carries the pattern's folder joined to the name, not the bare name.
  EXPECT_EQ(found.back().path, (dir / "b.out").string());
  // found is reused here, so a size of one shows that find_files replaces earlier results rather
  // than appending; an explicit leading stop reaches the hidden file on both systems.
  ASSERT_TRUE(find_files((dir / ".*").string(), found));
  EXPECT_EQ(found.size(), 1u);
  ASSERT_TRUE(find_files((dir / "*.none").string(), found));  // searched, nothing matches
  EXPECT_TRUE(found.empty());
  // A missing folder is a failure, unlike a search that merely matches nothing.
  EXPECT_FALSE(find_files((tmp.path() / "missing" / "*.out").string(), found));
  EXPECT_FALSE(find_files((dir / "b.out" / "*").string(), found));  // a file is no folder
}

}  // namespace
}  // namespace flowpack
