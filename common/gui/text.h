#pragma once

#include <QString>
#include <string_view>

namespace common::gui {

// The cores keep their texts as UTF-8; a window shows them as QString.
[[nodiscard]] inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace common::gui
