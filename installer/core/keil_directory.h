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

}  // namespace installer::core
