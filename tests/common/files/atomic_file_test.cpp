/*
 * Checks WriteFileAtomically by what it leaves on disk: it returns an empty string on success and
 * a non-empty one on failure, replaces the whole content of an existing file, keeps that file's
 * permission bits, and leaves no extra entry in the folder either way.
 */
#include "common/files/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace common::files {
namespace {

namespace fs = std::filesystem;

// Counts only the direct entries of the folder, so a temporary file left beside the target raises
// the count.
std::size_t EntriesIn(const fs::path& directory) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) ++count;
  return count;
}

TEST(WriteFileAtomically, CreatesAndReplacesWithoutLeftovers) {
  test_support::TempDir dir;
  const auto target = dir / "out.bin";
  // Fourteen bytes with a NUL inside, so a write that stopped at the first NUL would fail the
  // comparison.
  const std::string first("first\0with nul", 14);

  ASSERT_EQ(WriteFileAtomically(target, first), "");
  EXPECT_EQ(test_support::ReadFile(target), first);
  ASSERT_EQ(WriteFileAtomically(target, std::string("second")), "");
  EXPECT_EQ(test_support::ReadFile(target), "second");
  // Only out.bin remains, so neither write left a temporary file behind.
  EXPECT_EQ(EntriesIn(dir.path()), 1U);
}

TEST(WriteFileAtomically, KeepsThePermissionsOfTheFileItReplaces) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files carry no owner, group and other permissions";
#endif
  test_support::TempDir dir;
  const auto target = dir.Write("settings.ini", "old");
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(target, mode, fs::perm_options::replace);

  ASSERT_EQ(WriteFileAtomically(target, std::string("new")), "");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, mode);
}

TEST(WriteFileAtomically, FailureLeavesTheOldFileAndNoTemporaryFile) {
  test_support::TempDir dir;
  const auto target = dir.Write("keep.ini", "precious");
  fs::create_directory(dir / "blocked");

  EXPECT_NE(WriteFileAtomically(dir / "missing-directory" / "x.ini", std::string("x")), "");
  EXPECT_NE(WriteFileAtomically(dir / "blocked", std::string("x")), "") << "a directory is not replaced";
  EXPECT_EQ(test_support::ReadFile(target), "precious");
  EXPECT_TRUE(fs::is_directory(dir / "blocked"));
  // Two entries, keep.ini and the blocked folder: neither failed write left a file of its own.
  EXPECT_EQ(EntriesIn(dir.path()), 2U);
}

}  // namespace
}  // namespace common::files
