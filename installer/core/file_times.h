#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace installer::core {

// The Windows file attributes a package keeps. Windows takes them as they
// are; elsewhere only the read-only and folder bits mean something:
// read-only is a file its owner may not write to.
inline constexpr std::uint32_t kAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;  // what Windows gives every file written

// Windows FILETIMEs: 100-nanosecond steps since 1601-01-01 UTC; 0 is "not known".
struct FileTimes {
  std::uint64_t creation = 0;
  std::uint64_t last_write = 0;
  std::uint64_t last_access = 0;
};

[[nodiscard]] std::uint64_t FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds);
[[nodiscard]] std::int64_t UnixSecondsOf(std::uint64_t file_time);
[[nodiscard]] std::uint32_t UnixNanosecondsOf(std::uint64_t file_time);

// What packing records of a source entry. Symbolic links are followed.
// Creation is the birth time where the file system keeps one, else the last
// write; folders have size 0, as Windows reports them.
struct SourceStatus {
  enum class Kind { kFile, kFolder, kOther };
  Kind kind = Kind::kOther;
  std::uint64_t size = 0;
  std::uint32_t attributes = 0;
  FileTimes times;
  std::uint64_t device = 0;  // with `inode`: which folder this is, to notice a link leading back up
  std::uint64_t inode = 0;
};

// nullopt with `error` set when the entry cannot be examined.
[[nodiscard]] std::optional<SourceStatus> ReadSourceStatus(const std::filesystem::path& path, std::string& error);

// Gives an extracted file or folder its times and attributes: on Windows
// all of them; elsewhere the last write and last access times (creation
// cannot be set) and a file's read-only attribute. Times of 0 are left
// alone. Returns an empty string, else what failed.
//
// One implementation a system family: file_times_posix.cpp and
// file_times_windows.cpp.
[[nodiscard]] std::string ApplyTimesAndAttributes(const std::filesystem::path& path, const FileTimes& times,
                                                  std::uint32_t attributes);

// Whether an existing file carries the read-only attribute; Windows refuses
// to open such a file for writing whoever asks, so extraction leaves it be.
[[nodiscard]] bool IsReadOnlyFile(const std::filesystem::path& path);

}  // namespace installer::core
