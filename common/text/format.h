#pragma once

#include <fmt/args.h>
#include <fmt/printf.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace common::text {

// The system's texts are printf formats ("打开文件共%d字节", "0x%08X"), so they
// are formatted with printf semantics rather than rewritten as fmt formats.
template <typename... Args>
[[nodiscard]] std::string Format(std::string_view format, const Args&... args) {
  return fmt::sprintf(format, args...);
}

// A format with one conversion per byte, as the adapter's read-back lines have.
[[nodiscard]] inline std::string FormatBytes(std::string_view format, std::span<const std::uint8_t> bytes) {
  fmt::dynamic_format_arg_store<fmt::printf_context> arguments;
  for (const std::uint8_t byte : bytes) arguments.push_back(static_cast<unsigned>(byte));
  return fmt::vsprintf(fmt::string_view(format.data(), format.size()), arguments);
}

}  // namespace common::text
