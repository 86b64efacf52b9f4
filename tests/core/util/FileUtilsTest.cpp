#include "util/FileUtils.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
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

TEST_F(FileUtilsTest, FailuresSayWhatTheSystemSaid) {
  // Each operation fails as the system would (errno set), or without a word
  // (a fault of the tests' own); the reason names the step and the system's
  // text, never a folder that is not there.
  const auto failing = [](auto set) {
    TFileOps ops = TFileOps::Real();
    set(ops);
    return ops;
  };
  const auto saying = [](int error) {
    return [error](auto&&...) {
      errno = error;
      return false;
    };
  };
  const fs::path target = FFolder / "target.ppr";
  const struct {
    const char* name;
    TFileOps ops;
    int result;
    std::string reason;
  } cases[] = {
      {"create", failing([&](TFileOps& o) { o.Create = [](const fs::path&) { errno = EACCES; return TFilePtr(); }; }),
       SafeWriteResult::CannotCreate,
       "a temporary file could not be created in the folder " + FFolder.string() + ": Permission denied"},
      {"write", failing([&](TFileOps& o) { o.Write = saying(ENOSPC); }), SafeWriteResult::WriteError,
       "the file could not be written: No space left on device"},
      {"flush", failing([&](TFileOps& o) { o.Flush = saying(ENOSPC); }), SafeWriteResult::WriteError,
       "the file could not be written: No space left on device"},
      {"close", failing([&](TFileOps& o) { o.Close = [](std::FILE* f) { std::fclose(f); errno = EIO; return false; }; }),
       SafeWriteResult::WriteError, "the file could not be written: Input/output error"},
      {"rename", failing([&](TFileOps& o) { o.Rename = saying(EIO); }), SafeWriteResult::CannotReplace,
       "the new file could not be renamed over the old one: Input/output error"},
      {"rename without a word", failing([&](TFileOps& o) { o.Rename = saying(0); }), SafeWriteResult::CannotReplace,
       "the new file could not be renamed over the old one"},
  };
  for (const auto& c : cases) {
    test::WriteFile(target, "previous");
    std::string failure = "stale";
    EXPECT_EQ(WriteFileSafely(target, [] { return std::string("new"); }, [](int) {}, c.ops, {}, &failure), c.result)
        << c.name;
    EXPECT_EQ(failure, c.reason) << c.name;
    EXPECT_EQ(test::ReadFile(target), "previous") << c.name;
  }
  // Content that cannot be made, and a folder where the file should go.
  std::string failure;
  EXPECT_EQ(WriteFileSafely(target, []() -> std::string { throw std::runtime_error("a value that is not a number"); },
                            [](int) {}, TFileOps::Real(), {}, &failure),
            SafeWriteResult::WriteError);
  EXPECT_EQ(failure, "its content could not be made: a value that is not a number");
  fs::create_directory(FFolder / "folder.ppr");
  EXPECT_EQ(WriteFileSafely(FFolder / "folder.ppr", [] { return std::string("new"); }, [](int) {}, TFileOps::Real(), {},
                            &failure),
            SafeWriteResult::CannotReplace);
  EXPECT_EQ(failure, "a folder stands there");
}

TEST_F(FileUtilsTest, ReadingADeliveredFileTakesRegularFilesOnly) {
  test::WriteFile(FFolder / "template.dat", std::string("  0\r\nEOF\r\n\0tail", 13));
  test::WriteFile(FFolder / "empty.dat", "");
  fs::create_directory(FFolder / "folder.dat");
  ASSERT_EQ(mkfifo((FFolder / "pipe.dat").c_str(), 0600), 0);
  const struct {
    const char* name;
    bool read;
    std::string content;
    std::string reason;
  } cases[] = {
      {"template.dat", true, std::string("  0\r\nEOF\r\n\0tail", 13), ""},
      {"empty.dat", true, "", ""},
      {"folder.dat", false, "", "it is a folder, not a file"},
      // Opened with a blocking open, a named pipe would wait here for a writer for ever.
      {"pipe.dat", false, "", "it is not a regular file (a named pipe or a device is not read)"},
      {"missing.dat", false, "", "it does not exist"},
  };
  for (const auto& c : cases) {
    std::string content = "stale", reason = "stale";
    EXPECT_EQ(ReadRegularFile(FFolder / c.name, content, reason), c.read) << c.name;
    EXPECT_EQ(content, c.content) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
}

}  // namespace
}  // namespace tovrane
