// File helpers for safe replacement of files (project files, the user vehicle
// library, exports): a temporary file beside the target, named after it, put
// on the disk before it replaces the target, and opening
// with a few retries for files briefly held by another program.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tovrane {

// The temporary file a save of target writes before it takes the target's
// place: "<folder>/.<name>.~<pid>-<stamp>.tmp" in the target's folder, where
// <name> is the target's file name, <pid> the saving process's id in decimal
// and <stamp> the microseconds since 1970 in upper-case hexadecimal (the
// next one tried while a file of that name exists). The leading dot hides it;
// the name says which file it was for.
// A file name too long to fit within the system's 255 bytes is cut, at the
// start of a character, and followed by "~" and a 16-digit hash of the whole
// name, so that two long names alike at the start still differ. The next
// stamp is tried while the name is taken; an empty path if no free name is
// found.
std::filesystem::path TemporaryFileName(const std::filesystem::path& target);

// The same for a given process id and stamp (exposed for tests).
std::filesystem::path TemporaryFileName(const std::filesystem::path& target, long processId, std::uint64_t stamp);

// How long a temporary file must have been left alone before it counts as
// the remains of a save that was cut short (killed, or the machine lost
// power) rather than one still being written, and how long before it counts
// so even though a process of its id is running (the id given again to
// another program).
inline constexpr std::chrono::seconds StaleTemporaryAge{10};
inline constexpr std::chrono::hours AbandonedTemporaryAge{1};

// Removes the temporary files that earlier saves of target left behind: only
// regular files (never a folder, never a symbolic link) whose names are
// exactly what TemporaryFileName gives for this target, not written to for
// StaleTemporaryAge, and whose process is no longer running or which have
// not been written to for AbandonedTemporaryAge. A save in progress in
// another process keeps writing to its file, and so keeps it. Returns how
// many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& target);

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

// Opens a regular file for reading ("rb"); null for anything else. A named
// pipe or a device is refused without blocking on it.
TFilePtr OpenRegularFileForReading(const std::filesystem::path& path);

// Appends what is left of an open file to content; false on a read error.
bool ReadRest(std::FILE* file, std::string& content);

// Reads a whole template or data file delivered with the program: a regular
// file only, opened without blocking (a named pipe or a device is refused,
// never waited on). False with the reason in words ("it is a folder", the
// system's text) when it cannot be read.
bool ReadRegularFile(const std::filesystem::path& path, std::string& content, std::string& reason);

// The system's text for an error number ("No space left on device").
std::string SystemErrorText(int error);

// Opens (mode as for fopen) with the retries above; null when every attempt failed.
TFilePtr OpenFileWithRetry(const std::filesystem::path& path, const char* mode,
                           const TRetryWait& wait = SleepMilliseconds);

// Results of WriteFileSafely.
namespace SafeWriteResult {
inline constexpr int Ok = 0;
inline constexpr int CannotCreate = -1;   // the temporary file could not be created
inline constexpr int WriteError = -5;     // the content could not be written
inline constexpr int CannotReplace = -9;  // the target (or its backup) could not be replaced
}  // namespace SafeWriteResult

// The file operations of a safe replacement; tests substitute failing ones
// (every writer of the program takes them: project, vehicle library, DXF,
// RTF, PNG). An operation that fails leaves the system's error number in
// errno, which the failure's reason reports.
struct TFileOps {
  std::function<TFilePtr(const std::filesystem::path&)> Create;  // exclusive creation, null on failure
  std::function<bool(std::FILE*, std::string_view)> Write;      // writes one piece of the content
  std::function<bool(std::FILE*)> Flush;                        // flushes the content to the file
  std::function<bool(std::FILE*)> Sync;                         // puts the flushed file on the disk
  std::function<bool(std::FILE*)> Close;                        // closes the file in any case
  // Copies a file over another (the backup of the old target), the copy on
  // the disk before it counts as made.
  std::function<bool(const std::filesystem::path&, const std::filesystem::path&)> Copy;
  // Renames a file over another in one atomic step.
  std::function<bool(const std::filesystem::path&, const std::filesystem::path&)> Rename;
  // Puts a folder's entries on the disk (a rename in it).
  std::function<bool(const std::filesystem::path&)> SyncFolder;

  static TFileOps Real();
};

// Replaces target with new content without ever truncating or deleting it
// first: the content (produced once the temporary file exists) goes to a
// temporary file in the target's folder (see TemporaryFileName), which is
// put on the disk and then renamed over the target in one step, and the
// folder is put on the disk after the rename, so that a loss of power leaves
// either the old file or the new one whole. A failure to put the folder on
// the disk once the rename is done does not undo the save. Stale temporary
// files of the same target (and of the backup) are removed first (see
// RemoveStaleTemporaryFiles); the new file keeps the old one's permissions, and a
// symbolic link stays a link, its file getting the content. With a backup
// path, the old target becomes the backup once the new file is in place (a
// copy made aside first, renamed over the backup last). A target that is a folder (or
// anything but a file) is never replaced. Whatever fails, no temporary file
// is left and the target is as it was. With failure given, a failure's
// reason goes there in words for the user: what could not be done and what
// the system said ("the new file could not be renamed over the old one:
// Input/output error"); the caller names the file.
int WriteFileSafely(const std::filesystem::path& target, const std::function<std::string()>& produce,
                    const TRetryWait& wait = SleepMilliseconds, const TFileOps& ops = TFileOps::Real(),
                    const std::filesystem::path& backup = {}, std::string* failure = nullptr);

// Receives one piece of a content written in pieces.
using TPieceSink = std::function<void(std::string_view)>;

// The same for a content too large to hold as one text (a project of
// thousands of designs): produce hands the content to the sink piece by
// piece as it makes it, and each piece goes to the temporary file at once.
int WriteFileSafelyInPieces(const std::filesystem::path& target, const std::function<void(const TPieceSink&)>& produce,
                            const TRetryWait& wait = SleepMilliseconds, const TFileOps& ops = TFileOps::Real(),
                            const std::filesystem::path& backup = {}, std::string* failure = nullptr);

}  // namespace tovrane
