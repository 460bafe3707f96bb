#include "support/file_replace.h"

#include <gtest/gtest.h>

#include "../run_flowpack.h"
#include "support/platform.h"

namespace fs = std::filesystem;

namespace flowpack {
namespace {

// Writes the text as a replacement of `name` and completes it.
bool replace_with(const fs::path& name, const std::string& text) {
  Replacement r;
  if (!begin_replacement(name.string(), r)) {
    return false;
  }
  std::fwrite(text.data(), 1, text.size(), r.stream);
  std::fclose(r.stream);
  std::string reason;
  return finish_replacement(r, reason);
}

// The rename takes the place of an existing file in one step on every
// system (the Windows runtime's own rename refuses an existing target).
TEST(FileReplace, ReplacesAnExistingFile) {
  flowpack_test::TempFolder tmp;
  const fs::path name = tmp.path() / "q.ts1";
  flowpack_test::write_file(name, "earlier\n");
  ASSERT_TRUE(replace_with(name, "new\n"));
  EXPECT_EQ(flowpack_test::read_file(name), "new\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator{}), 1);
}

TEST(FileReplace, ReplacingKeepsTheLinkAndPermissionsPosixOnly) {
  if (k_windows) {
    GTEST_SKIP() << "symbolic links and permission bits are POSIX matters";
  }
  flowpack_test::TempFolder tmp;
  const fs::path real = tmp.path() / "real.ts1";
  const fs::path link = tmp.path() / "link.ts1";
  flowpack_test::write_file(real, "earlier\n");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real.ts1", link);

  // Through a link the file it leads to is replaced; the link stays.
  ASSERT_TRUE(replace_with(link, "new\n"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(flowpack_test::read_file(real), "new\n");
  EXPECT_EQ(fs::status(real).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator{}), 2);
}

TEST(FileReplace, AbandonedReplacementLeavesNothing) {
  flowpack_test::TempFolder tmp;
  Replacement r;
  ASSERT_TRUE(begin_replacement((tmp.path() / "out.csv").string(), r));
  EXPECT_EQ(fs::path(r.temp).parent_path(), tmp.path());
  std::fclose(r.stream);
  abandon_replacement(r);
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

}  // namespace
}  // namespace flowpack
