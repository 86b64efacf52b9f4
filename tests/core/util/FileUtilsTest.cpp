#include "util/FileUtils.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>

namespace tovrane {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public test::TFolderTest {};

// Gives a file a last modification this long ago.
void LeftAlone(const fs::path& path, std::chrono::seconds age) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// The names in a folder.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A process id above any the system gives (at most 2^22 on Linux): no
// process runs under it.
constexpr long GoneProcess = 2147483647;

TEST_F(FileUtilsTest, TemporaryIsNamedAfterItsTarget) {
  EXPECT_EQ(TemporaryFileName(FFolder / "Bridge A.ppr", 1234, 0x5F0A1B2C3D4E5u),
            FFolder / ".Bridge A.ppr.~1234-5F0A1B2C3D4E5.tmp");
  EXPECT_EQ(TemporaryFileName("Bridge A.ppr", 7, 0), fs::path(".") / ".Bridge A.ppr.~7-0.tmp");
  // A name in use (a dangling link too) is skipped.
  std::ofstream(FFolder / ".x.ppr.~7-A.tmp") << "x";
  fs::create_symlink(FFolder / "nowhere", FFolder / ".x.ppr.~7-B.tmp");
  EXPECT_EQ(TemporaryFileName(FFolder / "x.ppr", 7, 0xA), FFolder / ".x.ppr.~7-C.tmp");

  const fs::path now = TemporaryFileName(FFolder / "Bridge A.ppr");
  EXPECT_EQ(now.parent_path(), FFolder);
  EXPECT_EQ(now.filename().string().rfind(".Bridge A.ppr.~" + std::to_string(::getpid()) + "-", 0), 0u) << now;
  EXPECT_EQ(now.extension(), ".tmp");
  EXPECT_FALSE(fs::exists(now));
}

TEST_F(FileUtilsTest, LongTargetNamesAreCutBetweenCharacters) {
  // Names of 255 bytes, the most a file name holds, of 2-, 3- and 4-byte
  // characters, two of each alike but for their last character.
  const struct {
    const char* name;
    std::string character;
  } cases[] = {{"two bytes", "é"}, {"three bytes", "€"}, {"four bytes", "🚧"}};
  for (const auto& c : cases) {
    std::string start = "a";
    while (start.size() + c.character.size() < 255) {
      start += c.character;
    }
    const std::string first = start + std::string(255 - start.size(), '1');
    const std::string second = start + std::string(255 - start.size(), '2');
    ASSERT_EQ(first.size(), 255u) << c.name;
    const std::string temporary = TemporaryFileName(FFolder / first, GoneProcess, ~std::uint64_t{0}).filename().string();
    EXPECT_LE(temporary.size(), 255u) << c.name;
    EXPECT_NE(temporary, TemporaryFileName(FFolder / second, GoneProcess, ~std::uint64_t{0}).filename().string())
        << c.name;
    // "." + the start of the name, whole characters only, then "~" and the hash.
    const std::size_t hash = temporary.find('~');
    ASSERT_NE(hash, std::string::npos) << c.name;
    const std::string kept = temporary.substr(1, hash - 1);
    EXPECT_EQ(first.rfind(kept, 0), 0u) << c.name;
    EXPECT_EQ((kept.size() - 1) % c.character.size(), 0u) << c.name;
    EXPECT_GT(kept.size(), 150u) << c.name;

    // And a file of such a name is saved, its temporary fitting the folder.
    test::WriteFile(FFolder / first, "old");
    ASSERT_EQ(WriteFileSafely(FFolder / first, [] { return std::string("new"); }, [](int) {}), SafeWriteResult::Ok)
        << c.name;
    EXPECT_EQ(test::ReadFile(FFolder / first), "new") << c.name;
    EXPECT_EQ(Entries(FFolder), std::set<std::string>{first}) << c.name;
    fs::remove(FFolder / first);
  }
}

TEST_F(FileUtilsTest, NextSaveRemovesWhatAKilledSaveOfTheSameFileLeft) {
  // A folder of two projects where saves were killed, a save of A still
  // running in this process, and files that only look like ours.
  const fs::path target = FFolder / "Bridge A.ppr";
  test::WriteFile(target, "old");
  test::WriteFile(FFolder / "elsewhere.txt", "not ours");
  const std::string alive = std::to_string(::getpid());
  const std::string gone = std::to_string(GoneProcess);
  const auto minute = std::chrono::seconds(60);
  const auto twoHours = std::chrono::seconds(2 * 3600);
  enum Kind { File, Folder, Link };
  const struct {
    std::string name;
    Kind kind;
    std::chrono::seconds age;
    bool removed;
  } cases[] = {
      {".Bridge A.ppr.~" + gone + "-5F0A1B2C3D4E5.tmp", File, minute, true},     // its save was killed
      {".Bridge A.ppr.~" + alive + "-5F0A1B2C3D4E6.tmp", File, twoHours, true},  // the id is someone else's now
      {".Bridge A.ppr.~" + alive + "-5F0A1B2C3D4E7.tmp", File, minute, false},   // a save still making its content
      {".Bridge A.ppr.~" + gone + "-5F0A1B2C3D4E8.tmp", File, std::chrono::seconds(0), false},  // just written
      {".Bridge B.ppr.~" + gone + "-1.tmp", File, twoHours, false},              // another project's
      {".Bridge A.ppr.bak.~" + gone + "-1.tmp", File, twoHours, false},          // its backup's
      {".Bridge.ppr.~" + gone + "-1.tmp", File, twoHours, false},
      {"Bridge A.ppr.~" + gone + "-1.tmp", File, twoHours, false},
      {".Bridge A.ppr.~" + gone + "-1.tmp.orig", File, twoHours, false},
      {".Bridge A.ppr.~" + gone + "-1a.tmp", File, twoHours, false},
      {".Bridge A.ppr.~" + gone + ".tmp", File, twoHours, false},
      {".Bridge A.ppr.~0-1.tmp", File, twoHours, false},
      {".Bridge A.ppr.~0" + gone + "-1.tmp", File, twoHours, false},             // a leading zero the program never writes
      {".Bridge A.ppr.~" + gone + "-2.tmp", Folder, twoHours, false},
      {".Bridge A.ppr.~" + gone + "-3.tmp", Link, twoHours, false},
      {"~2F376EB.tmp", File, twoHours, false},
  };
  for (const auto& c : cases) {
    const fs::path path = FFolder / c.name;
    if (c.kind == File) {
      test::WriteFile(path, "partial");
    } else if (c.kind == Folder) {
      fs::create_directory(path);
    } else {
      fs::create_symlink(FFolder / "elsewhere.txt", path);
    }
    if (c.kind != Link) {
      LeftAlone(path, c.age);
    }
  }
  ASSERT_EQ(WriteFileSafely(target, [] { return std::string("new"); }, [](int) {}), SafeWriteResult::Ok);
  EXPECT_EQ(test::ReadFile(target), "new");
  std::set<std::string> left = {"Bridge A.ppr", "elsewhere.txt"};
  for (const auto& c : cases) {
    if (!c.removed) {
      left.insert(c.name);
    }
  }
  EXPECT_EQ(Entries(FFolder), left);
  EXPECT_EQ(test::ReadFile(FFolder / "elsewhere.txt"), "not ours");

  // A save that keeps a backup clears the backup's leftovers as well.
  const std::string backupLeft = ".Bridge A.ppr.bak.~" + gone + "-1.tmp";
  ASSERT_EQ(WriteFileSafely(target, [] { return std::string("newer"); }, [](int) {}, TFileOps::Real(),
                            FFolder / "Bridge A.ppr.bak"),
            SafeWriteResult::Ok);
  EXPECT_FALSE(fs::exists(FFolder / backupLeft));
  EXPECT_EQ(test::ReadFile(FFolder / "Bridge A.ppr.bak"), "new");
}

TEST_F(FileUtilsTest, NewFileIsOnTheDiskBeforeItReplacesTheOldOne) {
  // The order of the steps of a save with a backup; putting the folder on
  // the disk fails, which loses nothing once the renames are done.
  const fs::path target = FFolder / "library.vlb";
  const fs::path backup = FFolder / "library.bak";
  test::WriteFile(target, "old");
  std::vector<std::string> steps;
  TFileOps ops = TFileOps::Real();
  const TFileOps real = TFileOps::Real();
  ops.Flush = [&](std::FILE* f) { steps.push_back("flush"); return real.Flush(f); };
  ops.Sync = [&](std::FILE* f) { steps.push_back("sync"); return real.Sync(f); };
  ops.Copy = [&](const fs::path& from, const fs::path& to) {
    steps.push_back("copy " + from.filename().string());
    return real.Copy(from, to);
  };
  ops.Rename = [&](const fs::path& from, const fs::path& to) {
    steps.push_back("rename to " + to.filename().string());
    return real.Rename(from, to);
  };
  ops.SyncFolder = [&](const fs::path& folder) {
    steps.push_back("sync folder " + folder.string());
    errno = EIO;
    return false;
  };
  std::string failure;
  ASSERT_EQ(WriteFileSafely(target, [] { return std::string("new"); }, [](int) {}, ops, backup, &failure),
            SafeWriteResult::Ok);
  EXPECT_EQ(steps, (std::vector<std::string>{"flush", "sync", "copy library.vlb", "rename to library.vlb",
                                             "rename to library.bak", "sync folder " + FFolder.string()}));
  EXPECT_EQ(test::ReadFile(target), "new");
  EXPECT_EQ(test::ReadFile(backup), "old");
  EXPECT_EQ(Entries(FFolder), (std::set<std::string>{"library.vlb", "library.bak"}));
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
      {"sync", failing([&](TFileOps& o) { o.Sync = saying(EIO); }), SafeWriteResult::WriteError,
       "the file could not be written to the disk: Input/output error"},
      {"close", failing([&](TFileOps& o) { o.Close = [](std::FILE* f) { std::fclose(f); errno = EIO; return false; }; }),
       SafeWriteResult::WriteError, "the file could not be written: Input/output error"},
      {"rename", failing([&](TFileOps& o) { o.Rename = saying(EIO); }), SafeWriteResult::CannotReplace,
       "the new file could not be renamed over the old one: Input/output error"},
      {"rename without a word", failing([&](TFileOps& o) { o.Rename = saying(0); }), SafeWriteResult::CannotReplace,
       "the new file could not be renamed over the old one"},
  };
  // The old file byte for byte, and nothing beside it.
  const std::string previous("previous\r\n\0\xff", 12);
  for (const auto& c : cases) {
    test::WriteFile(target, previous);
    std::string failure = "stale";
    EXPECT_EQ(WriteFileSafely(target, [] { return std::string("new"); }, [](int) {}, c.ops, {}, &failure), c.result)
        << c.name;
    EXPECT_EQ(failure, c.reason) << c.name;
    EXPECT_EQ(test::ReadFile(target), previous) << c.name;
    EXPECT_EQ(Entries(FFolder), std::set<std::string>{"target.ppr"}) << c.name;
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
