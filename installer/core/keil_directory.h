#pragma once

#include <filesystem>
#include <string>

namespace installer::core {

// The Keil directory as Keil itself will read it from TOOLS.INI: absolute,
// and on a system where Keil runs under Wine, the Windows path Wine gives
// it: "C:\Keil_v5" for a folder below a prefix's drive_c (or dosdevices\c:),
// "Z:\home\..." for any other folder (Wine's Z: is the root), never a mix of
// "/" and "\". On Windows the path as given, made absolute.
[[nodiscard]] std::string KeilDirectoryForToolsIni(const std::filesystem::path& keil);

// The Keil directory the window offers at start: "C:\Keil" on Windows;
// elsewhere the first of Keil_v5 and Keil in the Wine prefix's drive C that
// exists (where Keil runs on such a system), else `home`.
[[nodiscard]] std::filesystem::path DefaultKeilDirectory(const std::filesystem::path& wine_prefix,
                                                         const std::filesystem::path& home);

}  // namespace installer::core
