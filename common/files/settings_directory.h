#pragma once

#include <filesystem>
#include <optional>

namespace common::files {

// Where a program keeps its settings file and the files it saves for the
// user: the directory of the executable when it can be written to (so a
// portable copy keeps its Parameters.ini beside it, as users expect), else
// the per-user configuration directory; an explicit override beats both.
// An installed suite never writes beside its executables, even when it
// could (root, a package unpacked by hand): its settings are the user's.
struct SettingsCandidates {
  std::optional<std::filesystem::path> override_directory;  // ORVIK_HOME
  std::filesystem::path executable_directory;
  bool executable_directory_writable = false;
  std::filesystem::path user_config_directory;  // %APPDATA%\Orvik on Windows, else $XDG_CONFIG_HOME/orvik
  bool installed = false;                       // see InstalledDataDirectory
};

[[nodiscard]] std::filesystem::path ChooseSettingsDirectory(const SettingsCandidates& candidates);

// The candidates of the running process, read from its environment.
[[nodiscard]] SettingsCandidates CurrentSettingsCandidates();

// ChooseSettingsDirectory(CurrentSettingsCandidates()), created if missing.
[[nodiscard]] std::filesystem::path SettingsDirectory();

[[nodiscard]] std::filesystem::path ExecutableDirectory();

// The read-only data of an installed suite (PREFIX/share/orvik) when
// `executable_directory` is PREFIX/bin of one; nothing for a build folder or
// a portable copy.
[[nodiscard]] std::optional<std::filesystem::path> InstalledDataDirectory(
    const std::filesystem::path& executable_directory);

// Where the program's own read-only files lie: the installed data directory,
// else beside the executable.
[[nodiscard]] std::filesystem::path ProgramDataDirectory();

}  // namespace common::files
