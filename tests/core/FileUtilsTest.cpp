/*
 * Checks how temporary files are named and how file operations are retried, each test working in
 * the fixture's scratch folder. A temporary name is a tilde, seven upper-case hex digits of a
 * millisecond clock value and .tmp. If that name already exists, the next value is tried. Retries
 * take an injected wait callback, so the tests record the waits instead of sleeping.
 */
#include "calc/FileUtils.h"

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
  // With A and B already taken, the search from 10 steps past both and returns C.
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
  // The operation succeeds on its third call, so only two waits fall between attempts. An open
  // that succeeds at once waits none.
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

}  // namespace
}  // namespace tovrane
