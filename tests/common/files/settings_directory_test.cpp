#include "common/files/settings_directory.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace common::files {
namespace {

TEST(ChooseSettingsDirectory, OverrideThenWritablePortableExecutableDirectoryThenUserConfig) {
  struct Case {
    std::optional<std::filesystem::path> override_directory;
    bool executable_directory_writable;
    bool installed;
    std::filesystem::path expected;
  };
  for (const auto& [override_directory, writable, installed, expected] : {
           Case{std::nullopt, true, false, "/opt/orvik/bin"},
           Case{std::nullopt, false, false, "/home/u/.config/orvik"},
           // Root may write to /usr/bin; an installed suite still keeps out of it.
           Case{std::nullopt, true, true, "/home/u/.config/orvik"},
           Case{"/srv/line-3", true, false, "/srv/line-3"},
           Case{"/srv/line-3", false, true, "/srv/line-3"},
       }) {
    const SettingsCandidates candidates{override_directory, "/opt/orvik/bin", writable, "/home/u/.config/orvik",
                                        installed};
    EXPECT_EQ(ChooseSettingsDirectory(candidates), expected);
  }
}

// An installed suite is PREFIX/bin beside PREFIX/share/orvik; a build folder
// or a portable copy has no such neighbour, even in a folder named bin.
TEST(InstalledDataDirectory, OnlyABinFolderWithTheSuitesShareFolderBeside) {
  test_support::TempDir root;
  std::filesystem::create_directories(root / "usr/bin");
  std::filesystem::create_directories(root / "usr/share/orvik");
  std::filesystem::create_directories(root / "portable/bin");
  std::filesystem::create_directories(root / "build/workstation/cli");
  std::filesystem::create_directories(root / "build/share/orvik");

  EXPECT_EQ(InstalledDataDirectory(root / "usr/bin"), root / "usr/share/orvik");
  EXPECT_EQ(InstalledDataDirectory(root / "portable/bin"), std::nullopt);
  EXPECT_EQ(InstalledDataDirectory(root / "build/workstation/cli"), std::nullopt);
}

}  // namespace
}  // namespace common::files
