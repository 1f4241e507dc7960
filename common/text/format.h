#pragma once

#include <fmt/printf.h>

#include <string>
#include <string_view>

namespace common::text {

// The system's texts are printf formats ("打开文件共%d字节", "0x%08X"), so they
// are formatted with printf semantics rather than rewritten as fmt formats.
template <typename... Args>
[[nodiscard]] std::string Format(std::string_view format, const Args&... args) {
  return fmt::sprintf(format, args...);
}

}  // namespace common::text
