#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
  // Last access and last write, in whole seconds and nanoseconds since 1970.
  static void SetTimes(const fs::path& path, std::int64_t access, std::int64_t write, long nanoseconds = 0) {
    const timespec times[2] = {{static_cast<time_t>(access), nanoseconds}, {static_cast<time_t>(write), nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  core::PackageOutcome Pack() {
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
  fs::path package_ = dir_ / "Custom51.mpi";
  RecordingView view_;
};

}  // namespace installer::testing
