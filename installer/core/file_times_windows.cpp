/*
 * Reads file status and writes times and attributes on Win32, with the same results as the POSIX
 * build. Sizes, times and file indexes arrive as pairs of 32-bit halves and are joined into 64-bit
 * values; FILETIME values pass through without conversion. ReadSourceStatus and
 * ApplyTimesAndAttributes both open the path through OpenForAttributes and close the handle before
 * returning. Error text reads GetLastError, so it is built before any later call can change it.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <system_error>

#include "common/files/utf8_path.h"
#include "installer/core/file_times.h"

namespace installer::core {
namespace {

namespace fs = std::filesystem;

std::string SystemErrorText(const char* what, const fs::path& path) {
  return std::string(what) + " " + common::files::Utf8Of(path) + ": " +
         std::system_category().message(static_cast<int>(GetLastError()));
}

// The high half goes in the top 32 bits, so high 1 and low 2 give 0x100000002.
std::uint64_t Joined(DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; }
std::uint64_t FileTimeOf(const FILETIME& time) { return Joined(time.dwHighDateTime, time.dwLowDateTime); }
FILETIME FileTimeFrom(std::uint64_t time) {
  // This reverses FileTimeOf, low half first, matching the order of FILETIME's members.
  return {static_cast<DWORD>(time & 0xFFFFFFFF), static_cast<DWORD>(time >> 32)};
}

// Opened for its attributes only; folders need the backup flag to be opened at all.
HANDLE OpenForAttributes(const fs::path& path, DWORD access) {
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::optional<SourceStatus> ReadSourceStatus(const fs::path& path, std::string& error) {
  const HANDLE handle = OpenForAttributes(path, FILE_READ_ATTRIBUTES);
  BY_HANDLE_FILE_INFORMATION information{};
  const bool read = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &information) != 0;
  // The error text is built before CloseHandle so that GetLastError still describes the failed
  // open or query.
  if (!read) error = SystemErrorText("cannot examine", path);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  if (!read) return std::nullopt;

  SourceStatus status;
  status.attributes = information.dwFileAttributes;
  status.size = Joined(information.nFileSizeHigh, information.nFileSizeLow);
  status.times = {FileTimeOf(information.ftCreationTime), FileTimeOf(information.ftLastWriteTime),
                  FileTimeOf(information.ftLastAccessTime)};
  // The volume serial and the file index together identify a file, as device and inode do on
  // POSIX.
  status.device = information.dwVolumeSerialNumber;
  status.inode = Joined(information.nFileIndexHigh, information.nFileIndexLow);
  // Folders report size 0; a device keeps the default kind; any other entry is a file.
  if ((status.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    status.kind = SourceStatus::Kind::kFolder;
    status.size = 0;
  } else if ((status.attributes & FILE_ATTRIBUTE_DEVICE) == 0) {
    status.kind = SourceStatus::Kind::kFile;
  }
  return status;
}

std::string ApplyTimesAndAttributes(const fs::path& path, const FileTimes& times, std::uint32_t attributes) {
  const HANDLE handle = OpenForAttributes(path, FILE_WRITE_ATTRIBUTES);
  if (handle == INVALID_HANDLE_VALUE) return SystemErrorText("cannot set the times of", path);
  const FILETIME creation = FileTimeFrom(times.creation);
  const FILETIME access = FileTimeFrom(times.last_access);
  const FILETIME write = FileTimeFrom(times.last_write);
  // A zero time passes nullptr, which SetFileTime takes as leaving that time unchanged.
  const bool set =
      SetFileTime(handle, times.creation != 0 ? &creation : nullptr, times.last_access != 0 ? &access : nullptr,
                  times.last_write != 0 ? &write : nullptr) != 0;
  // The failure text is captured before CloseHandle, whose own result could replace the error
  // code.
  const std::string failed = set ? std::string() : SystemErrorText("cannot set the times of", path);
  CloseHandle(handle);
  if (!failed.empty()) return failed;
  // The folder bit is the file system's to give; the others are the package's.
  const DWORD settable = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
  // When no settable bit remains, FILE_ATTRIBUTE_NORMAL is written, which clears every attribute,
  // including an earlier read-only mark.
  if (SetFileAttributesW(path.c_str(), settable != 0 ? settable : FILE_ATTRIBUTE_NORMAL) == 0) {
    return SystemErrorText("cannot set the attributes of", path);
  }
  return {};
}

bool IsReadOnlyFile(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // Missing paths and folders count as not read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace installer::core
