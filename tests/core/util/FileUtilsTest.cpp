#include "util/FileUtils.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

#include <fstream>
#include <vector>

namespace tovrane {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public test::TFolderTest {};

TEST_F(FileUtilsTest, TemporaryNameIsSevenHexDigitsOfTheClock) {
  // 13:45:10.123 is 49510123 ms = 0x2F376EB.
  EXPECT_EQ(TemporaryFileName(FFolder, 49510123u), FFolder / "~2F376EB.tmp");
  EXPECT_EQ(TemporaryFileName(FFolder, 10u), FFolder / "~000000A.tmp");
}

TEST_F(FileUtilsTest, TemporaryNameSkipsNamesInUse) {
  std::ofstream(FFolder / "~000000A.tmp") << "x";
  std::ofstream(FFolder / "~000000B.tmp") << "x";
  EXPECT_EQ(TemporaryFileName(FFolder, 10u), FFolder / "~000000C.tmp");
  const fs::path now = TemporaryFileName(FFolder);
  EXPECT_EQ(now.parent_path(), FFolder);
  EXPECT_FALSE(fs::exists(now));
}

TEST_F(FileUtilsTest, OpenRetriesSixTimesWithRandomWaits) {
  std::vector<int> waits;
  const auto file = OpenFileWithRetry(FFolder / "missing" / "x.txt", "rb", [&](int ms) { waits.push_back(ms); });
  EXPECT_EQ(file, nullptr);
  ASSERT_EQ(waits.size(), 5u);  // a wait before each of the five retries
  for (int ms : waits) {
    EXPECT_GE(ms, 250);
    EXPECT_LE(ms, 999);
  }
}

TEST_F(FileUtilsTest, OpenSucceedsOnALaterAttempt) {
  int attempts = 0;
  std::vector<int> waits;
  const bool ok = RetryFileOperation([&] { return ++attempts == 3; }, [&](int ms) { waits.push_back(ms); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(waits.size(), 2u);

  std::ofstream(FFolder / "present.txt") << "data";
  waits.clear();
  const auto file = OpenFileWithRetry(FFolder / "present.txt", "rb", [&](int ms) { waits.push_back(ms); });
  EXPECT_NE(file, nullptr);
  EXPECT_TRUE(waits.empty());
}

TEST_F(FileUtilsTest, ReplacementKeepsLinksAndPermissions) {
  // A project reached through a symbolic link, readable by its owner only.
  const fs::path file = FFolder / "real.ppr";
  const fs::path link = FFolder / "link.ppr";
  test::WriteFile(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(file, link);
  ASSERT_EQ(WriteFileSafely(link, [] { return std::string("new"); }), SafeWriteResult::Ok);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::ReadFile(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(FFolder)) {
    EXPECT_NE(entry.path().extension(), ".tmp");
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace tovrane
