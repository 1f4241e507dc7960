#pragma once

#include <cstdint>
#include <string_view>

namespace common::text {

// The language byte every program keeps: 0 Chinese, 1 English. It is a byte
// rather than a closed enum because callers must still behave when it holds
// anything else.
enum class Language : std::uint8_t { kChinese = 0, kEnglish = 1 };

// A user text with its English twin. Texts without a twin leave `en` empty
// and are shown in Chinese whatever the language.
struct TextPair {
  std::string_view zh;
  std::string_view en{};

  [[nodiscard]] constexpr std::string_view Pick(Language language) const {
    return language == Language::kEnglish && !en.empty() ? en : zh;
  }
};

}  // namespace common::text
