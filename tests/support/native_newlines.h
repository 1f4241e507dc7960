#pragma once

#include <string>
#include <string_view>

namespace test_support {

// Text as the suite writes it on this system: INI files end their lines in
// CR LF on Windows, where Notepad and the original files expect it, and in
// LF elsewhere. Expectations are written with "\n".
inline std::string NativeNewlines(std::string_view text) {
#ifdef _WIN32
  std::string native;
  for (const char c : text) {
    if (c == '\n') native += '\r';
    native += c;
  }
  return native;
#else
  return std::string(text);
#endif
}

}  // namespace test_support
