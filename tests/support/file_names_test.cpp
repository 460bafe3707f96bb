#include "support/file_names.h"

#include <gtest/gtest.h>

#include <string_view>

namespace flowpack {
namespace {

struct NameCase {
  std::string_view name;
  std::string_view expected;
};

TEST(FileNames, FileExtensionTakesTheLastStopOfTheLastComponent) {
  const NameCase cases[] = {
      {"Run1.TS1", ".ts1"},
      {R"(C:\m\run1.CSV)", ".csv"},
      {R"(C:\m\run1)", ""},
      {R"(data.old\run)", ""},  // the full stop belongs to a folder
      {"a/b.c/d", ""},
      {"a.b.C", ".c"},
      {"run.", "."},
      {".csv", ".csv"},
      {"dir/.csv", ".csv"},
      {"run1.out  ", ".out"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_extension(c.name), c.expected) << '"' << c.name << '"';
  }
}

TEST(FileNames, FilenameIsTheLastComponentWithoutExtension) {
  const NameCase cases[] = {
      {R"(C:\m\run1.out)", "run1"},
      {R"(C:\m.old\run1)", "run1"},
      {R"(C:\m\.out)", ".out"},  // behind a separator a leading stop is part of the name
      {".out", ""},              // without a separator it is all extension
      {"run1.out", "run1"},
      {"run1", "run1"},
      {"a/b/run.x.y", "run.x"},
      {"C:/m/run1.out  ", "run1"},
      {R"(C:\m\run.)", "run"},
      {R"(C:\m\)", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_stem(c.name), c.expected) << '"' << c.name << '"';
  }
}

TEST(FileNames, PathWithoutExtensionDropsOnlyTheExtension) {
  const NameCase cases[] = {
      {R"(C:\m\run1.out)", R"(C:\m\run1)"},
      {R"(C:\m.old\run1)", R"(C:\m.old\run1)"},
      {".out", ".out"},
      {R"(C:\m\.out)", R"(C:\m\)"},
      {"run1", "run1"},
      {"a.b.c", "a.b"},
      {"run1.out  ", "run1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(path_without_extension(c.name), c.expected) << '"' << c.name << '"';
  }
}

TEST(FileNames, CleanPathCollapsesDoubledSeparators) {
  const NameCase cases[] = {
      {R"(  C:\\out\\\run.ts1 )", R"(C:\out\run.ts1)"},
      {"C:/data//run.csv", "C:/data/run.csv"},
      {"a////b", "a/b"},
      {R"(a\\b//c)", R"(a\b/c)"},
      {R"(C:\a/\b)", R"(C:\a/\b)"},  // mixed pairs stay
      {R"(C:\..\.\X)", R"(C:\..\.\X)"},
      // A pair at the start stays, and hides later pairs of the same kind only.
      {R"(\\server\share\\x.csv)", R"(\\server\share\\x.csv)"},
      {R"(\\\a)", R"(\\\a)"},
      {R"(\\server//share)", R"(\\server/share)"},
      {R"(//host//a\\b)", R"(//host//a\b)"},
      {"   ", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clean_path(c.name), c.expected) << '"' << c.name << '"';
  }
}

}  // namespace
}  // namespace flowpack
