#include "common/files/settings_directory.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace common::files {
namespace {

namespace fs = std::filesystem;

// On Windows through the wide-character call: getenv gives the ANSI code
// page, which cannot hold every user's name in %APPDATA%.
std::optional<fs::path> Environment(const char* name) {
#ifdef _WIN32
  const std::string narrow(name);
  const wchar_t* value = _wgetenv(std::wstring(narrow.begin(), narrow.end()).c_str());
#else
  const char* value = std::getenv(name);
#endif
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

// Asking for permission bits is not enough (read-only mounts, ACLs), so this
// tries what the program will do later: create a file there.
bool CanCreateFilesIn(const fs::path& directory) {
  const fs::path probe = directory / ".orvik-write-probe";
  bool created = false;
  {
    std::ofstream file(probe, std::ios::binary | std::ios::app);
    created = file.good();
  }
  std::error_code ignored;
  if (created) fs::remove(probe, ignored);
  return created;
}

// The per-user folder for the suite's settings: %APPDATA%\Orvik on Windows,
// $XDG_CONFIG_HOME/orvik elsewhere.
fs::path UserConfigDirectory() {
#ifdef _WIN32
  if (auto appdata = Environment("APPDATA")) return *appdata / "Orvik";
#endif
  if (auto xdg = Environment("XDG_CONFIG_HOME")) return *xdg / "orvik";
  if (auto home = Environment("HOME")) return *home / ".config" / "orvik";
  return fs::temp_directory_path() / "orvik";
}

}  // namespace

fs::path ChooseSettingsDirectory(const SettingsCandidates& candidates) {
  if (candidates.override_directory) return *candidates.override_directory;
  if (candidates.executable_directory_writable && !candidates.installed) return candidates.executable_directory;
  return candidates.user_config_directory;
}

fs::path ExecutableDirectory() {
#if defined(_WIN32)
  std::wstring buffer(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(length);
  return fs::path(buffer).parent_path();
#elif defined(__APPLE__)
  char buffer[4096];
  uint32_t size = sizeof buffer;
  if (_NSGetExecutablePath(buffer, &size) != 0) return fs::current_path();
  return fs::weakly_canonical(buffer).parent_path();
#else
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
#endif
}

std::optional<fs::path> InstalledDataDirectory(const fs::path& executable_directory) {
  if (executable_directory.filename() != "bin") return std::nullopt;
  const fs::path data = executable_directory.parent_path() / "share" / "orvik";
  std::error_code error;
  if (!fs::is_directory(data, error)) return std::nullopt;
  return data;
}

fs::path ProgramDataDirectory() {
  const fs::path executable_directory = ExecutableDirectory();
  return InstalledDataDirectory(executable_directory).value_or(executable_directory);
}

SettingsCandidates CurrentSettingsCandidates() {
  SettingsCandidates candidates;
  candidates.override_directory = Environment("ORVIK_HOME");
  candidates.executable_directory = ExecutableDirectory();
  candidates.installed = InstalledDataDirectory(candidates.executable_directory).has_value();
  // The probe writes a file, so it is skipped when something else decides anyway.
  candidates.executable_directory_writable =
      !candidates.override_directory && !candidates.installed && CanCreateFilesIn(candidates.executable_directory);
  candidates.user_config_directory = UserConfigDirectory();
  return candidates;
}

fs::path SettingsDirectory() {
  const fs::path directory = ChooseSettingsDirectory(CurrentSettingsCandidates());
  std::error_code ignored;
  fs::create_directories(directory, ignored);
  return directory;
}

}  // namespace common::files
