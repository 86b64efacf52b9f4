// Small helpers shared by the test programs.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calc/Analysis.h"
#include "model/Project.h"
#include "util/UserMessages.h"

namespace tovrane::test {

// Whether the tests run under the sanitizers (scripts/test --sanitize), where
// everything runs several times slower: time limits are not checked there.
#ifdef TOVRANE_SANITIZED
inline constexpr bool Sanitized = true;
#else
inline constexpr bool Sanitized = false;
#endif


inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

// Appends the packed little-endian fields of the binary file formats (older
// project files and vehicle libraries), from their documented byte layout.
class TPackedWriter {
 public:
  TPackedWriter& I32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) FBytes += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return *this;
  }
  TPackedWriter& F64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) FBytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return *this;
  }
  TPackedWriter& U8(std::uint8_t v) {
    FBytes += static_cast<char>(v);
    return *this;
  }
  TPackedWriter& Bool(bool v) { return U8(v ? 1 : 0); }
  // string[n]: a length byte, the characters (single-byte), padding up to n.
  TPackedWriter& Str(const std::string& s, std::size_t n) {
    FBytes += static_cast<char>(s.size());
    FBytes += s;
    FBytes.append(n - s.size(), '\0');
    return *this;
  }
  std::size_t Size() const { return FBytes.size(); }
  const std::string& Bytes() const { return FBytes; }
  // Checks that a record just written has its documented size.
  void Expect(std::size_t start, std::size_t size) const { EXPECT_EQ(FBytes.size() - start, size); }

 private:
  std::string FBytes;
};

// A test with a fresh folder of its own under the temporary folder, named
// after the running test and its process (tests run in parallel, also from
// several build folders), removed afterwards.
class TFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FFolder = std::filesystem::temp_directory_path() / ("tovrane-" + std::string(info->test_suite_name()) + "-" +
                                                        info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }

  std::filesystem::path FFolder;
};

// A named pipe where the program expects a file (a template, a project). A
// program that opens it as a file waits for a writer for ever; the watch
// plays that writer as soon as anyone waits, so the test goes on (the reader
// sees an empty file) and fails on Waited() instead of hanging.
class TPipeWatch {
 public:
  explicit TPipeWatch(const std::filesystem::path& pipe) : FPipe(pipe) {
    if (mkfifo(pipe.c_str(), 0600) != 0) {
      ADD_FAILURE() << "cannot make the named pipe " << pipe;
      return;
    }
    FWatch = std::thread([this] {
      while (!FStop) {
        // Opening for writing without blocking succeeds only while a reader has the pipe open.
        const int fd = ::open(FPipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          FWaited = true;
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~TPipeWatch() {
    FStop = true;
    if (FWatch.joinable()) FWatch.join();
  }
  TPipeWatch(const TPipeWatch&) = delete;
  TPipeWatch& operator=(const TPipeWatch&) = delete;
  // Whether someone opened the pipe and waited on it.
  bool Waited() const { return FWaited; }

 private:
  std::filesystem::path FPipe;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FWaited{false};
  std::thread FWatch;
};

// Collects the messages the core would show to the user.
class TMessageRecorder final : public IUserMessages {
 public:
  void Show(TMessageKind kind, const std::string& text) override {
    Kinds.push_back(kind);
    Texts.push_back(text);
  }
  std::vector<TMessageKind> Kinds;
  std::vector<std::string> Texts;
};

// A new design (the new-design values of a fresh project) of the given
// installation condition and support type.
inline TDesign NewDesign(int condition, int support) {
  TProject project;
  project.New();
  project.Settings().Data().SetInstallationCondition(condition);
  project.Settings().Data().SetSupportType(support);
  project.AddDesign("D");
  return project.Design(0);
}

// A checked DN 1200 RRJ trench design (H2, 2.0 m of fill) named so, with a
// construction vehicle considered when one is named.
inline TDesign CheckedTrenchDesign(const std::string& name, const std::string& constructionVehicle = {}) {
  TDesign d = NewDesign(ConditionCode::TrenchVertical, SupportCode::H2);
  d.Data().SetName(name);
  if (!constructionVehicle.empty()) {
    TConstructionVehicle v;
    v.SetId(constructionVehicle);
    v.SetConsider(true);
    d.AddConstructionVehicle(v);
  }
  EXPECT_TRUE(AnalyseDesign(d).Ok) << name;
  EXPECT_EQ(d.Data().Status(), DesignStatus::Checked) << name;
  return d;
}

}  // namespace tovrane::test
