/*
 * Tests how the settings folder is found. ChooseSettingsDirectory picks one of the given
 * candidates, and InstalledDataDirectory recognises an installed layout by the share folder beside
 * bin. CurrentSettingsCandidates and SettingsDirectory read the environment, and SettingsDirectory
 * creates the chosen folder.
 */
#include "common/files/settings_directory.h"

#include <gtest/gtest.h>

#include "common/files/utf8_path.h"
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
  // The cases trace the precedence. An override wins even when the executable folder is unwritable
  // or installed. Without one, the executable folder serves only when it is writable and not
  // installed, and otherwise the user config folder does.
  for (const auto& [override_directory, writable, installed, expected] : {
           Case{std::nullopt, true, false, "/opt/orvik/bin"},
           Case{std::nullopt, false, false, "/home/u/.config/orvik"},
           // Root may write to /usr/bin; an installed suite still keeps out of it.
           Case{std::nullopt, true, true, "/home/u/.config/orvik"},
           Case{"/srv/line-3", true, false, "/srv/line-3"},
           Case{"/srv/line-3", false, true, "/srv/line-3"},
       }) {
    // Fields in order: override, executable folder, whether it is writable, user config folder,
    // whether the suite is installed.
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
  // A share/orvik exists in the build tree too, yet the cli folder is no bin folder with
  // share/orvik beside it, so the build must not count as installed.
  std::filesystem::create_directories(root / "build/share/orvik");

  EXPECT_EQ(InstalledDataDirectory(root / "usr/bin"), root / "usr/share/orvik");
  // A folder named bin is not enough without share/orvik beside it.
  EXPECT_EQ(InstalledDataDirectory(root / "portable/bin"), std::nullopt);
  EXPECT_EQ(InstalledDataDirectory(root / "build/workstation/cli"), std::nullopt);
}

// The environment is read in full Unicode: a user's folder may have any name.
TEST(CurrentSettingsCandidates, UserFolderAndOverrideComeFromTheEnvironment) {
  const test_support::TempDir dir;
  // Non-ASCII folder names check that paths survive the round trip through UTF-8 and the
  // environment.
  const std::filesystem::path user = dir / "用户";
#ifdef _WIN32
  // On Windows the user folder comes from APPDATA with "Orvik" appended; elsewhere it comes from
  // XDG_CONFIG_HOME with lower-case "orvik".
  const test_support::ScopedEnvironment appdata("APPDATA", Utf8Of(user));
  const std::filesystem::path expected_user_folder = user / "Orvik";
#else
  const test_support::ScopedEnvironment xdg("XDG_CONFIG_HOME", Utf8Of(user));
  const std::filesystem::path expected_user_folder = user / "orvik";
#endif
  {
    const test_support::ScopedEnvironment no_override("ORVIK_HOME", "");
    EXPECT_EQ(CurrentSettingsCandidates().user_config_directory, expected_user_folder);
  }
  const std::filesystem::path line = dir / "产线三";
  const test_support::ScopedEnvironment override_directory("ORVIK_HOME", Utf8Of(line));
  EXPECT_EQ(CurrentSettingsCandidates().override_directory, line);
  // SettingsDirectory follows the override and creates the folder, which did not exist in the
  // temporary directory before.
  EXPECT_EQ(SettingsDirectory(), line);
  EXPECT_TRUE(std::filesystem::is_directory(line)) << "created when missing";
}

}  // namespace
}  // namespace common::files
