#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace installer::core {

// Names are UTF-8 on this side and UTF-16 in a package. Both directions
// refuse what the other side cannot hold (broken sequences, lone surrogates).
[[nodiscard]] std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
[[nodiscard]] std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16);

// A path and the UTF-8 of its name, on every system: Windows keeps names in
// UTF-16, and its narrow strings are in the ANSI code page, not UTF-8.
[[nodiscard]] inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
[[nodiscard]] inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace installer::core
