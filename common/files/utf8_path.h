#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace common::files {

// A path from UTF-8 text and the UTF-8 text of a path, on every system. The
// suite's strings are UTF-8; Windows keeps names in UTF-16, and there a
// path's narrow strings are in the ANSI code page (which has no room for
// most names), so every crossing between the two goes through these.
[[nodiscard]] inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
[[nodiscard]] inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace common::files
