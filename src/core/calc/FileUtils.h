// File helpers for safe replacement of files (project files, the user vehicle
// library, exports): a free temporary name in the target folder, and opening
// with a few retries for files briefly held by another program.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace tovrane {

// "<folder>/~XXXXXXX.tmp", XXXXXXX the milliseconds since midnight as seven
// upper-case hexadecimal digits; the next value is tried while the name is
// taken. Returns an empty path if no free name is found.
std::filesystem::path TemporaryFileName(const std::filesystem::path& folder);

// The same for a given clock reading (exposed for tests).
std::filesystem::path TemporaryFileName(const std::filesystem::path& folder, unsigned millisecondsSinceMidnight);

struct TFileCloser {
  void operator()(std::FILE* f) const noexcept {
    if (f != nullptr) {
      std::fclose(f);
    }
  }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

// Waits the given number of milliseconds before a retry.
using TRetryWait = std::function<void(int milliseconds)>;

inline constexpr int FileOpenAttempts = 6;

// Sleeps for the given time.
void SleepMilliseconds(int milliseconds);

// Runs attempt up to six times, waiting a random 250-999 ms before each
// retry; true as soon as one attempt succeeds.
bool RetryFileOperation(const std::function<bool()>& attempt, const TRetryWait& wait = SleepMilliseconds);

// Opens (mode as for fopen) with the retries above; null when every attempt failed.
TFilePtr OpenFileWithRetry(const std::filesystem::path& path, const char* mode,
                           const TRetryWait& wait = SleepMilliseconds);

}  // namespace tovrane
