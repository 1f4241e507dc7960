#include "installer/core/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace parcelor {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr std::int64_t kStepsPerSecond = 10000000;

std::string ErrnoText(const char* what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

timespec TimespecOf(std::uint64_t file_time) {
  if (file_time == 0) return {0, UTIME_OMIT};
  return {static_cast<time_t>(UnixSecondsOf(file_time)), static_cast<long>(UnixNanosecondsOf(file_time))};
}

std::uint32_t ReadOnlyBit(mode_t mode) { return (mode & S_IWUSR) == 0 ? kAttributeReadOnly : 0; }

}  // namespace

std::uint64_t FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds) {
  const std::int64_t since_1601 = seconds + kSecondsFrom1601To1970;
  if (since_1601 < 0) return 0;
  return static_cast<std::uint64_t>(since_1601) * kStepsPerSecond + nanoseconds / 100;
}

std::int64_t UnixSecondsOf(std::uint64_t file_time) {
  return static_cast<std::int64_t>(file_time / kStepsPerSecond) - kSecondsFrom1601To1970;
}

std::uint32_t UnixNanosecondsOf(std::uint64_t file_time) {
  return static_cast<std::uint32_t>(file_time % kStepsPerSecond) * 100;
}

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
  status.device = (std::uint64_t{extended.stx_dev_major} << 32) | extended.stx_dev_minor;
  status.inode = extended.stx_ino;
  const auto file_time = [](const statx_timestamp& t) { return FileTimeFromUnix(t.tv_sec, t.tv_nsec); };
  status.times.last_write = file_time(extended.stx_mtime);
  status.times.last_access = file_time(extended.stx_atime);
  status.times.creation =
      (extended.stx_mask & STATX_BTIME) != 0 ? file_time(extended.stx_btime) : status.times.last_write;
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
  status.times.last_write = FileTimeFromUnix(plain.st_mtim.tv_sec, static_cast<std::uint32_t>(plain.st_mtim.tv_nsec));
  status.times.last_access = FileTimeFromUnix(plain.st_atim.tv_sec, static_cast<std::uint32_t>(plain.st_atim.tv_nsec));
  status.times.creation = status.times.last_write;
#endif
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
  if (utimensat(AT_FDCWD, path.c_str(), stamps, 0) != 0) return ErrnoText("cannot set the times of", path);
  // A folder marked read-only stays writable, as on Windows, where the mark
  // does not keep files from being added to it.
  if ((attributes & kAttributeReadOnly) == 0 || (attributes & kAttributeDirectory) != 0) return {};
  std::error_code error;
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, error);
  return error ? "cannot make " + path.string() + " read-only: " + error.message() : std::string();
}

bool IsReadOnlyFile(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IWUSR) == 0;
}

}  // namespace parcelor
