#include "util/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <chrono>
#include <cstdio>
#include <new>
#include <random>
#include <string>
#include <system_error>
#include <thread>

namespace tovrane {

namespace {

constexpr unsigned MillisecondsPerDay = 24u * 60u * 60u * 1000u;
// Seven hexadecimal digits hold 0x10000000 values; a day has fewer milliseconds.
constexpr unsigned HexNameRange = 0x10000000u;

unsigned MillisecondsSinceMidnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceMidnight = now - floor<days>(now);
  return static_cast<unsigned>(duration_cast<milliseconds>(sinceMidnight).count()) % MillisecondsPerDay;
}

}  // namespace

std::filesystem::path TemporaryFileName(const std::filesystem::path& folder, unsigned millisecondsSinceMidnight) {
  unsigned value = millisecondsSinceMidnight % HexNameRange;
  // Every name is tried at most once, so a folder full of our temporary
  // files (or one we cannot read) cannot keep us here for ever.
  for (unsigned tries = 0; tries < HexNameRange; ++tries) {
    char name[32];
    std::snprintf(name, sizeof name, "~%07X.tmp", value);
    std::filesystem::path candidate = folder / name;
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec) && !ec) {
      return candidate;
    }
    if (ec) {
      return {};
    }
    value = (value + 1) % HexNameRange;
  }
  return {};
}

std::filesystem::path TemporaryFileName(const std::filesystem::path& folder) {
  return TemporaryFileName(folder, MillisecondsSinceMidnight());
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

TFileOps TFileOps::Real() {
  TFileOps ops;
  // "x": created exclusively, never an existing file.
  ops.Create = [](const std::filesystem::path& p) { return TFilePtr(std::fopen(p.c_str(), "wbx")); };
  ops.Write = [](std::FILE* f, std::string_view content) {
    return std::fwrite(content.data(), 1, content.size(), f) == content.size();
  };
  ops.Flush = [](std::FILE* f) { return std::fflush(f) == 0; };
  ops.Close = [](std::FILE* f) { return std::fclose(f) == 0; };
  ops.Copy = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    const bool copied = std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) errno = ec.value();
    return copied && !ec;
  };
  ops.Rename = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename(2) replaces an existing file atomically and refuses a folder.
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) errno = ec.value();
    return !ec;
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
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) {
    folder = ".";
  }
  const std::filesystem::path temporary = TemporaryFileName(folder);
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
  std::error_code ec;
  // The new file keeps the permissions of the one it replaces.
  if (const auto old = std::filesystem::status(target, ec); !ec && std::filesystem::is_regular_file(old)) {
    std::filesystem::permissions(temporary, old.permissions(), ec);
  }
  // The old file goes to the backup only once the new one has taken its
  // place: copied aside first, renamed over the backup last, so a failure on
  // the way leaves both the old file and the old backup as they were.
  std::filesystem::path backupTemporary;
  if (!backup.empty() && std::filesystem::exists(target, ec)) {
    backupTemporary = TemporaryFileName(folder);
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
  return SafeWriteResult::Ok;
}

}  // namespace tovrane
