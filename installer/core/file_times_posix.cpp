/*
 * Reads a source file's size, identity, times and kind on POSIX systems, and writes times and a
 * read-only mark back in the package's file-time form. ReadSourceStatus uses statx where the
 * headers offer STATX_BTIME, so that a birth time can be read, and plain stat otherwise.
 * ApplyTimesAndAttributes sets the access and write times, then acts on the read-only attribute
 * alone. Errors come back as text built from errno, read right after the failing call.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "installer/core/file_times.h"

namespace installer::core {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

timespec TimespecOf(std::uint64_t file_time) {
  // A zero time means none is given: UTIME_OMIT in tv_nsec makes utimensat leave that time as it
  // is.
  if (file_time == 0) return {0, UTIME_OMIT};
  return {static_cast<time_t>(UnixSecondsOf(file_time)), static_cast<long>(UnixNanosecondsOf(file_time))};
}

// A timespec or a statx_timestamp.
template <typename Stamp>
std::uint64_t FileTimeOf(const Stamp& time) {
  return FileTimeFromUnix(time.tv_sec, static_cast<std::uint32_t>(time.tv_nsec));
}

// Only the owner's write bit decides: mode 0444 or 0555 gives kAttributeReadOnly, and 0644 gives
// 0.
std::uint32_t ReadOnlyBit(mode_t mode) { return (mode & S_IWUSR) == 0 ? kAttributeReadOnly : 0; }

}  // namespace

std::optional<SourceStatus> ReadSourceStatus(const fs::path& path, std::string& error) {
  SourceStatus status;
#ifdef STATX_BTIME
  struct statx extended {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &extended) != 0) {
    error = ErrnoText("cannot examine", path);
    return std::nullopt;
  }
  const mode_t mode = extended.stx_mode;
  status.size = extended.stx_size;
  // Major and minor are packed into one number with major in the top 32 bits, so 8 and 1 give
  // 0x800000001.
  status.device = (std::uint64_t{extended.stx_dev_major} << 32) | extended.stx_dev_minor;
  status.inode = extended.stx_ino;
  status.times.last_write = FileTimeOf(extended.stx_mtime);
  status.times.last_access = FileTimeOf(extended.stx_atime);
  // The file system may not report a birth time; the stx_mask bit tells whether it did, and if
  // not, creation is set equal to last write.
  status.times.creation =
      (extended.stx_mask & STATX_BTIME) != 0 ? FileTimeOf(extended.stx_btime) : status.times.last_write;
#else
  struct stat plain {};
  if (stat(path.c_str(), &plain) != 0) {
    error = ErrnoText("cannot examine", path);
    return std::nullopt;
  }
  const mode_t mode = plain.st_mode;
  status.size = static_cast<std::uint64_t>(plain.st_size);
  status.device = static_cast<std::uint64_t>(plain.st_dev);
  status.inode = static_cast<std::uint64_t>(plain.st_ino);
#ifdef __APPLE__
  status.times = {FileTimeOf(plain.st_birthtimespec), FileTimeOf(plain.st_mtimespec), FileTimeOf(plain.st_atimespec)};
#else
  status.times.last_write = FileTimeOf(plain.st_mtim);
  status.times.last_access = FileTimeOf(plain.st_atim);
  // Plain stat gives no birth time on this branch, so creation takes the last-write time.
  status.times.creation = status.times.last_write;
#endif
#endif
  // Anything that is neither a folder nor a regular file keeps the default kind and attributes.
  if (S_ISDIR(mode)) {
    status.kind = SourceStatus::Kind::kFolder;
    status.size = 0;
    status.attributes = kAttributeDirectory;
  } else if (S_ISREG(mode)) {
    status.kind = SourceStatus::Kind::kFile;
    status.attributes = kAttributeArchive | ReadOnlyBit(mode);
  }
  return status;
}

std::string ApplyTimesAndAttributes(const fs::path& path, const FileTimes& times, std::uint32_t attributes) {
  const timespec stamps[2] = {TimespecOf(times.last_access), TimespecOf(times.last_write)};
  // Only access and write times are passed to utimensat, so times.creation has no effect on POSIX.
  if (utimensat(AT_FDCWD, path.c_str(), stamps, 0) != 0) return ErrnoText("cannot set the times of", path);
  // A folder marked read-only stays writable, as on Windows, where the mark
  // does not keep files from being added to it.
  if ((attributes & kAttributeReadOnly) == 0 || (attributes & kAttributeDirectory) != 0) return {};
  std::error_code error;
  // Write permission is removed for owner, group and others alike, so mode 0644 becomes 0444.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, error);
  return error ? "cannot make " + path.string() + " read-only: " + error.message() : std::string();
}

bool IsReadOnlyFile(const fs::path& path) {
  struct stat status {};
  // A failed stat or a folder counts as not read-only.
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR) == 0;
}

}  // namespace installer::core
