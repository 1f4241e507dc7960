#pragma once

#include <string>
#include <string_view>

namespace common::text {

// CR LF pairs become LF, as a file opened in text mode on Windows reads them;
// a CR on its own stays.
inline void CrLfToLf(std::string& text) {
  const auto first = text.find("\r\n");
  if (first == std::string::npos) return;
  std::size_t out = first;
  for (std::size_t in = first; in < text.size(); ++in) {
    if (text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n') continue;
    text[out++] = text[in];
  }
  text.resize(out);
}

[[nodiscard]] inline std::string LfToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace common::text
