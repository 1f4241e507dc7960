/*
 * Test fixture over a temporary folder. Source trees are laid out under src, Pack turns src into
 * the package file in the same folder, and PackageBytes or WritePackage read or replace those
 * bytes. SetTimes, MakeReadOnly and Status set and read times and the read-only mark through
 * system calls, apart from the packer's own code, so tests can compare its records with what the
 * system reports. Packing passes view_ to the packer.
 */
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <cstdint>
#include <filesystem>
#include <string>

#include "installer/core/file_times.h"
#include "installer/core/package_file.h"
#include "tests/installer/package_bytes.h"
#include "tests/installer/recording_view.h"
#include "tests/support/temp_dir.h"

namespace installer::testing {

namespace fs = std::filesystem;

// A scratch folder with helpers to lay out a source tree, pack it and read
// the package back.
class PackageTest : public ::testing::Test {
 protected:
  fs::path MakeFile(const std::string& relative, std::string_view content = {}) {
    // Paths are relative to src, and missing parent folders are made first, so one call can create
    // a file deep in a new tree.
    const fs::path path = dir_ / ("src/" + relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    return path;
  }
  fs::path MakeFolder(const std::string& relative) {
    const fs::path path = dir_ / ("src/" + relative);
    fs::create_directories(path);
    return path;
  }
  // Last access and last write, in whole seconds and nanoseconds since 1970
  // (on Windows in its 100 ns steps), set through the system's own calls.
  static void SetTimes(const fs::path& path, std::int64_t access, std::int64_t write, long nanoseconds = 0) {
#ifdef _WIN32
    const FILETIME times[2] = {ToFileTime(access, nanoseconds), ToFileTime(write, nanoseconds)};
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open folders as well as files. Creation time is
    // passed as null, so only access and write change.
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    EXPECT_TRUE(SetFileTime(file, nullptr, &times[0], &times[1])) << path;
    CloseHandle(file);
#else
    // utimensat takes access first, then modification; flag 0 follows a symbolic link to its
    // target.
    const timespec times[2] = {{static_cast<time_t>(access), nanoseconds}, {static_cast<time_t>(write), nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
#endif
  }
  // Read-only as each system marks it: no write permission, or the attribute.
  static void MakeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

  // What an extracted entry holds, read through the system's own calls.
  struct EntryStatus {
    std::int64_t write_seconds = 0;
    long write_nanoseconds = 0;
    std::int64_t access_seconds = 0;
    long access_nanoseconds = 0;
    bool read_only = false;
    bool folder = false;
  };
  static EntryStatus Status(const fs::path& path) {
    EntryStatus status;
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) << path;
    FromFileTime(data.ftLastWriteTime, status.write_seconds, status.write_nanoseconds);
    FromFileTime(data.ftLastAccessTime, status.access_seconds, status.access_nanoseconds);
    status.read_only = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    status.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // Read-only here means no write bit for owner, group or others: the same three bits
    // MakeReadOnly removes.
    status = {info.st_mtim.tv_sec,  info.st_mtim.tv_nsec,       info.st_atim.tv_sec,
              info.st_atim.tv_nsec, (info.st_mode & 0222) == 0, S_ISDIR(info.st_mode)};
#endif
    return status;
  }

  core::PackageOutcome Pack() {
    // A fresh PackageFile per call, writing package_ from dir_/src and reporting through view_.
    core::PackageFile store(package_, &view_);
    return store.Pack(dir_ / "src");
  }
  Bytes PackageBytes() const {
    const std::string text = test_support::ReadFile(package_);
    return Bytes(text.begin(), text.end());
  }
  void WritePackage(const Bytes& bytes) const {
    std::ofstream(package_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  test_support::TempDir dir_;
  // Built from dir_, so it must stay declared after dir_, which is then constructed first.
  fs::path package_ = dir_ / "Custom51.mpi";
  RecordingView view_;

#ifdef _WIN32
 private:
  // FILETIME counts 100 ns steps from 1601, 11644473600 s before 1970.
  static constexpr std::int64_t kStepsTo1970 = 116444736000000000;
  static FILETIME ToFileTime(std::int64_t seconds, long nanoseconds) {
    // Worked through: 1600000000 s with 123456700 ns gives 16000000000000000 + 1234567 steps
    // before the 1970 offset is added. Nanoseconds below 100 are dropped.
    const auto steps = static_cast<std::uint64_t>(seconds * 10000000 + nanoseconds / 100 + kStepsTo1970);
    return {static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
  }
  static void FromFileTime(const FILETIME& time, std::int64_t& seconds, long& nanoseconds) {
    const auto steps =
        static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime) - kStepsTo1970;
    seconds = steps / 10000000;
    // The remainder in 100 ns steps, times 100, gives nanoseconds, so values come back as
    // multiples of 100.
    nanoseconds = static_cast<long>(steps % 10000000 * 100);
  }
#endif
};

}  // namespace installer::testing
