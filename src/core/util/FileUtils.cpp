#include "util/FileUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <system_error>
#include <thread>

namespace tovrane {

namespace {

// A file name holds at most 255 bytes on the file systems we write to. The
// temporary's name adds to the target's name: "." before it, and
// ".~" + a process id of up to 10 digits + "-" + a stamp of up to 16 hexadecimal
// digits + ".tmp" after it.
constexpr std::size_t NameMax = 255;
constexpr std::size_t TemporaryNameExtra = 1 + 2 + 10 + 1 + 16 + 4;
constexpr std::size_t StemMax = NameMax - TemporaryNameExtra;
constexpr std::string_view TemporarySuffix = ".tmp";

std::uint64_t MicrosecondsSince1970() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

// 64-bit FNV-1a of the bytes of a name.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The part of a temporary's name that stands for its target: the target's
// file name, or a long one cut at the start of a UTF-8 character and followed
// by "~" and the hash of the whole name.
std::string TemporaryStem(const std::string& name) {
  if (name.size() <= StemMax) {
    return name;
  }
  constexpr std::size_t HashText = 1 + 16;
  std::size_t cut = StemMax - HashText;
  // Never in the middle of a character: back to the byte that starts it.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0u) == 0x80u) {
    --cut;
  }
  char hash[HashText + 1];
  std::snprintf(hash, sizeof hash, "~%016llX", static_cast<unsigned long long>(NameHash(name)));
  return name.substr(0, cut) + hash;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// The process id a temporary's name gives, when the name is one of ours for
// the stem: "." + stem + ".~" + decimal id + "-" + hexadecimal stamp + ".tmp",
// nothing more and nothing less; 0 when it is not.
long TemporaryProcessId(std::string_view name, std::string_view stem) {
  const auto take = [&name](std::string_view part) {
    if (name.substr(0, part.size()) != part) {
      return false;
    }
    name.remove_prefix(part.size());
    return true;
  };
  if (!take(".") || !take(stem) || !take(".~") || name.size() < TemporarySuffix.size() ||
      name.substr(name.size() - TemporarySuffix.size()) != TemporarySuffix) {
    return 0;
  }
  name.remove_suffix(TemporarySuffix.size());
  const std::size_t dash = name.find('-');
  // (Digits as the program writes them: no leading zero.)
  if (dash == std::string_view::npos || dash == 0 || dash > 10 || name[0] == '0') {
    return 0;
  }
  long long id = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') {
      return 0;
    }
    id = id * 10 + (c - '0');
  }
  const std::string_view stamp = name.substr(dash + 1);
  if (stamp.empty() || stamp.size() > 16) {
    return 0;
  }
  for (const char c : stamp) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return 0;
    }
  }
  return id > 0 && id <= std::numeric_limits<pid_t>::max() ? static_cast<long>(id) : 0;
}

// Whether a process of this id runs on this machine (one of another user's
// too: the system then refuses the signal but says it is there).
bool ProcessRuns(long processId) {
  return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

}  // namespace

std::filesystem::path TemporaryFileName(const std::filesystem::path& target, long processId, std::uint64_t stamp) {
  const std::string name = target.filename().string();
  if (name.empty()) {
    return {};
  }
  const std::filesystem::path folder = FolderOf(target);
  const std::string stem = TemporaryStem(name);
  // A bounded number of tries: names are per process and per microsecond,
  // so one in use is another save of this file by this process in the same
  // instant (or a leftover of a process of the same id).
  for (int tries = 0; tries < 1000; ++tries, ++stamp) {
    char unique[40];
    std::snprintf(unique, sizeof unique, ".~%ld-%llX", processId, static_cast<unsigned long long>(stamp));
    std::filesystem::path candidate = folder / ("." + stem + unique + std::string(TemporarySuffix));
    std::error_code ec;
    // A dangling symbolic link takes the name too: the exclusive creation refuses it.
    const auto status = std::filesystem::symlink_status(candidate, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
      return candidate;
    }
    if (ec) {
      return {};
    }
  }
  return {};
}

std::filesystem::path TemporaryFileName(const std::filesystem::path& target) {
  return TemporaryFileName(target, static_cast<long>(::getpid()), MicrosecondsSince1970());
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& target) {
  const std::string name = target.filename().string();
  if (name.empty()) {
    return 0;
  }
  const std::string stem = TemporaryStem(name);
  const std::filesystem::path folder = FolderOf(target);
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    const long processId = TemporaryProcessId(path.filename().native(), stem);
    if (processId == 0) {
      continue;
    }
    // The entry itself, not what a link names: only a regular file is ours.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      continue;
    }
    const double idle = std::difftime(now, info.st_mtime);
    if (idle < static_cast<double>(StaleTemporaryAge.count())) {
      continue;  // still being written, or only just left
    }
    const double abandoned = static_cast<double>(std::chrono::seconds(AbandonedTemporaryAge).count());
    if (idle < abandoned && ProcessRuns(processId)) {
      continue;  // its save may still be making the content
    }
    std::error_code removeError;
    if (std::filesystem::remove(path, removeError)) {
      ++removed;
    }
  }
  return removed;
}

void SleepMilliseconds(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool RetryFileOperation(const std::function<bool()>& attempt, const TRetryWait& wait) {
  static thread_local std::minstd_rand random{std::random_device{}()};
  std::uniform_int_distribution<int> delay(250, 999);
  for (int i = 0; i < FileOpenAttempts; ++i) {
    if (i > 0 && wait) {
      wait(delay(random));
    }
    if (attempt()) {
      return true;
    }
  }
  return false;
}

TFilePtr OpenRegularFileForReading(const std::filesystem::path& path) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return nullptr;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  TFilePtr file(fdopen(fd, "rb"));
  if (!file) {
    ::close(fd);
  }
  return file;
}

std::string SystemErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

bool ReadRest(std::FILE* file, std::string& content) {
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    content.append(buffer, n);
  }
  return std::ferror(file) == 0;
}

bool ReadRegularFile(const std::filesystem::path& path, std::string& content, std::string& reason) {
  content.clear();
  reason.clear();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec) {
    reason = status.type() == std::filesystem::file_type::not_found ? "it does not exist" : ec.message();
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    reason = "it is a folder, not a file";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    reason = "it is not a regular file (a named pipe or a device is not read)";
    return false;
  }
  errno = 0;
  const TFilePtr file = OpenRegularFileForReading(path);
  if (!file) {
    reason = errno != 0 ? SystemErrorText(errno) : "it could not be opened";
    return false;
  }
  if (!ReadRest(file.get(), content)) {
    reason = "it could not be read: " + SystemErrorText(errno);
    content.clear();
    return false;
  }
  return true;
}

TFilePtr OpenFileWithRetry(const std::filesystem::path& path, const char* mode, const TRetryWait& wait) {
  TFilePtr file;
  RetryFileOperation(
      [&] {
        file.reset(std::fopen(path.c_str(), mode));
        return file != nullptr;
      },
      wait);
  return file;
}

namespace {

// Waits until what was written to the file is on the disk. A file system
// that has no such thing to do (EINVAL, ENOTSUP) is no failure: refusing
// every save there would lose more than it protects.
bool SyncDescriptor(int fd) {
  if (::fsync(fd) == 0) {
    return true;
  }
  return errno == EINVAL || errno == ENOTSUP;
}

}  // namespace

TFileOps TFileOps::Real() {
  TFileOps ops;
  // "x": created exclusively, never an existing file.
  ops.Create = [](const std::filesystem::path& p) { return TFilePtr(std::fopen(p.c_str(), "wbx")); };
  ops.Write = [](std::FILE* f, std::string_view content) {
    return std::fwrite(content.data(), 1, content.size(), f) == content.size();
  };
  ops.Flush = [](std::FILE* f) { return std::fflush(f) == 0; };
  ops.Sync = [](std::FILE* f) { return SyncDescriptor(fileno(f)); };
  ops.Close = [](std::FILE* f) { return std::fclose(f) == 0; };
  ops.Copy = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    const bool copied = std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) errno = ec.value();
    if (!copied || ec) {
      return false;
    }
    const int fd = ::open(to.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      return false;
    }
    const bool synced = SyncDescriptor(fd);
    const int syncError = errno;
    ::close(fd);
    errno = syncError;
    return synced;
  };
  ops.Rename = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename(2) replaces an existing file atomically and refuses a folder.
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) errno = ec.value();
    return !ec;
  };
  ops.SyncFolder = [](const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    errno = syncError;
    return synced;
  };
  return ops;
}

namespace {

// Empty when a path may be written over: nothing there yet, or a regular
// file (also through a symbolic link); else why not.
std::string NotReplaceable(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    // A dangling symbolic link is replaced by the new file itself.
    return {};
  }
  if (ec) {
    return "it could not be looked at: " + ec.message();
  }
  if (std::filesystem::is_directory(status)) {
    return "a folder stands there";
  }
  return std::filesystem::is_regular_file(status) ? std::string() : "something that is not a file stands there";
}

// What the system said about the operation that just failed, after ": ";
// nothing when it said nothing.
std::string SystemSaid() {
  return errno != 0 ? ": " + SystemErrorText(errno) : std::string();
}

// The file a path stands for: through symbolic links to the file they name,
// so that a link stays a link and its file gets the new content.
std::filesystem::path ResolvedTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
    return path;
  }
  const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  return ec ? path : resolved;  // a dangling link is replaced by the file itself
}

}  // namespace

namespace {

// Stops the production of a content whose piece could not be written.
struct EPieceNotWritten {};

}  // namespace

int WriteFileSafely(const std::filesystem::path& target, const std::function<std::string()>& produce,
                    const TRetryWait& wait, const TFileOps& ops, const std::filesystem::path& backup,
                    std::string* failure) {
  return WriteFileSafelyInPieces(
      target, [&](const TPieceSink& put) { put(produce()); }, wait, ops, backup, failure);
}

int WriteFileSafelyInPieces(const std::filesystem::path& requested, const std::function<void(const TPieceSink&)>& produce,
                            const TRetryWait& wait, const TFileOps& ops, const std::filesystem::path& backup,
                            std::string* failure) {
  const auto fail = [failure](int result, std::string reason) {
    if (failure != nullptr) {
      *failure = std::move(reason);
    }
    return result;
  };
  const std::filesystem::path target = ResolvedTarget(requested);
  if (const std::string why = NotReplaceable(target); !why.empty()) {
    return fail(SafeWriteResult::CannotReplace, why);
  }
  if (!backup.empty()) {
    if (const std::string why = NotReplaceable(backup); !why.empty()) {
      return fail(SafeWriteResult::CannotReplace, "the backup " + backup.string() + " cannot be written over: " + why);
    }
  }
  const std::filesystem::path folder = FolderOf(target);
  // What a save of the same file left when it was killed or the power went
  // goes first: it may be as large as the file, and the disk may need the room.
  RemoveStaleTemporaryFiles(target);
  if (!backup.empty()) {
    RemoveStaleTemporaryFiles(backup);
  }
  const std::filesystem::path temporary = TemporaryFileName(target);
  if (temporary.empty()) {
    return fail(SafeWriteResult::CannotCreate, "no temporary file could be named in the folder " + folder.string());
  }
  TFilePtr file;
  int createError = 0;
  RetryFileOperation(
      [&] {
        errno = 0;
        file = ops.Create(temporary);
        createError = errno;
        return file != nullptr;
      },
      wait);
  if (!file) {
    errno = createError;
    return fail(SafeWriteResult::CannotCreate,
                "a temporary file could not be created in the folder " + folder.string() + SystemSaid());
  }
  auto discard = [&](int result) {
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    return result;
  };
  std::error_code ec;
  // The new file keeps the permissions of the one it replaces, from the
  // start: a private project is never readable by others, not even on the way.
  if (const auto old = std::filesystem::status(target, ec); !ec && std::filesystem::is_regular_file(old)) {
    std::filesystem::permissions(temporary, old.permissions(), ec);
  }
  bool written = false;
  std::string notWritten;
  try {
    produce([&](std::string_view piece) {
      errno = 0;
      if (!ops.Write(file.get(), piece)) {
        throw EPieceNotWritten();
      }
    });
    errno = 0;
    written = ops.Flush(file.get());
    if (!written) {
      notWritten = "the file could not be written" + SystemSaid();
    } else {
      // On the disk before it takes the old file's place: otherwise a loss
      // of power soon after the rename can leave an empty or partial file
      // under the target's name.
      errno = 0;
      written = ops.Sync(file.get());
      if (!written) {
        notWritten = "the file could not be written to the disk" + SystemSaid();
      }
    }
  } catch (const EPieceNotWritten&) {
    notWritten = "the file could not be written" + SystemSaid();
  } catch (const std::bad_alloc&) {
    notWritten = "there was not enough memory to make its content";
  } catch (const std::exception& e) {
    // Content that cannot be produced (a value that must not be written) is
    // a failed write: the old file stays.
    notWritten = std::string("its content could not be made: ") + e.what();
  } catch (...) {
    notWritten = "its content could not be made";
  }
  errno = 0;
  const bool closed = ops.Close(file.release());
  if (written && !closed) {
    notWritten = "the file could not be written" + SystemSaid();
  }
  if (!written || !closed) {
    return discard(fail(SafeWriteResult::WriteError, notWritten));
  }
  // The old file goes to the backup only once the new one has taken its
  // place: copied aside first, renamed over the backup last, so a failure on
  // the way leaves both the old file and the old backup as they were.
  std::filesystem::path backupTemporary;
  if (!backup.empty() && std::filesystem::exists(target, ec)) {
    backupTemporary = TemporaryFileName(backup);
    errno = 0;
    if (backupTemporary.empty() || !ops.Copy(target, backupTemporary)) {
      const std::string why = "the old file could not be copied aside for its backup" + SystemSaid();
      std::filesystem::remove(backupTemporary, ec);
      return discard(fail(SafeWriteResult::CannotReplace, why));
    }
  }
  errno = 0;
  if (!ops.Rename(temporary, target)) {
    const std::string why = "the new file could not be renamed over the old one" + SystemSaid();
    std::filesystem::remove(backupTemporary, ec);
    return discard(fail(SafeWriteResult::CannotReplace, why));
  }
  if (!backupTemporary.empty() && !ops.Rename(backupTemporary, backup)) {
    // The new file is in place; only the backup could not be renewed.
    std::filesystem::remove(backupTemporary, ec);
  }
  // The renames on the disk too. The new file is in place whatever this
  // says, so a folder that cannot be synced does not fail the save.
  ops.SyncFolder(folder);
  if (!backupTemporary.empty() && FolderOf(backup) != folder) {
    ops.SyncFolder(FolderOf(backup));
  }
  return SafeWriteResult::Ok;
}

}  // namespace tovrane
