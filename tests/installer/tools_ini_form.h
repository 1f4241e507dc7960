#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/files/utf8_path.h"

namespace installer::testing {

// A folder as TOOLS.INI names it: Keil runs under Wine on Linux, where a
// folder outside the prefix is seen below drive Z:.
inline std::string ToolsIniFormOf(const std::filesystem::path& folder) {
#ifdef _WIN32
  return common::files::Utf8Of(folder);
#else
  std::string windows = "Z:" + common::files::Utf8Of(folder);
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
#endif
}

}  // namespace installer::testing
