#include "common/files/settings_directory.h"

#include <gtest/gtest.h>

namespace common::files {
namespace {

TEST(ChooseSettingsDirectory, OverrideThenWritableExecutableDirectoryThenUserConfig) {
  struct Case {
    std::optional<std::filesystem::path> override_directory;
    bool executable_directory_writable;
    std::filesystem::path expected;
  };
  for (const auto& [override_directory, writable, expected] : {
           Case{std::nullopt, true, "/opt/orvik/bin"},
           Case{std::nullopt, false, "/home/u/.config/orvik"},
           Case{"/srv/line-3", true, "/srv/line-3"},
           Case{"/srv/line-3", false, "/srv/line-3"},
       }) {
    const SettingsCandidates candidates{override_directory, "/opt/orvik/bin", writable, "/home/u/.config/orvik"};
    EXPECT_EQ(ChooseSettingsDirectory(candidates), expected);
  }
}

}  // namespace
}  // namespace common::files
