#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/files/utf8_path.h"

namespace installer::core {

// Names are UTF-8 on this side and UTF-16 in a package. Both directions
// refuse what the other side cannot hold (broken sequences, lone surrogates).
[[nodiscard]] std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
[[nodiscard]] std::optional<std::string> Utf16ToUtf8(std::u16string_view utf16);

using common::files::PathFromUtf8;
using common::files::Utf8Of;

}  // namespace installer::core
