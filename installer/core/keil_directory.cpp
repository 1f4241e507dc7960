#include "installer/core/keil_directory.h"

#include <cctype>
#include <system_error>
#include <vector>

#include "common/files/utf8_path.h"

namespace installer::core {
namespace {

namespace fs = std::filesystem;

// The drive a folder of a Wine prefix stands for: "drive_c" is C:, and
// "dosdevices/x:" is X:.
std::string DriveOf(const fs::path& previous, const fs::path& component) {
  const std::string name = common::files::Utf8Of(component);
  if (name == "drive_c") return "C:";
  if (common::files::Utf8Of(previous) == "dosdevices" && name.size() == 2 && name[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(name[0]))) {
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))) + ":";
  }
  return {};
}

std::string WindowsPathOf(const fs::path& absolute) {
  std::vector<fs::path> components(absolute.begin(), absolute.end());
  std::string drive = "Z:";  // Wine maps the root there
  std::size_t first = 0;
  // The innermost prefix counts: a prefix may lie inside another's drive_c.
  for (std::size_t i = 1; i < components.size(); ++i) {
    if (std::string found = DriveOf(components[i - 1], components[i]); !found.empty()) {
      drive = found;
      first = i + 1;
    }
  }
  std::string windows = drive;
  for (std::size_t i = first; i < components.size(); ++i) {
    const std::string name = components[i].string();
    if (name.empty() || name == "/") continue;
    windows += "\\" + name;
  }
  return windows.size() == 2 ? windows + "\\" : windows;
}

}  // namespace

std::string KeilDirectoryForToolsIni(const fs::path& keil) {
  std::error_code error;
  fs::path absolute = fs::absolute(keil, error);
  if (error) absolute = keil;
#ifdef _WIN32
  // "C:/Keil_v5/" as typed is the same folder as C:\Keil_v5, which TOOLS.INI names.
  fs::path normal = absolute.lexically_normal();
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return common::files::Utf8Of(normal.make_preferred());
#else
  return WindowsPathOf(absolute.lexically_normal());
#endif
}

fs::path DefaultKeilDirectory([[maybe_unused]] const fs::path& wine_prefix, [[maybe_unused]] const fs::path& home) {
#ifdef _WIN32
  return fs::path("C:\\Keil");
#else
  for (const char* folder : {"Keil_v5", "Keil"}) {
    const fs::path candidate = wine_prefix / "drive_c" / folder;
    std::error_code error;
    if (fs::is_directory(candidate, error)) return candidate;
  }
  return home;
#endif
}

}  // namespace installer::core
