#pragma once

#include <cstdint>
#include <string_view>

namespace common::hex {

// What a reader reports instead of showing anything itself.
struct LoadResult {
  // Bytes placed from the start of the image (for HEX files: the highest
  // address written plus one); 0 when nothing usable was loaded; -1 when the
  // file could not be opened.
  std::int32_t value = 0;
  // The message box the caller shows, empty when there is none.
  std::string_view message{};
  // The file was passed over for its size, unread: its 0 is no empty file.
  bool too_large = false;

  friend bool operator==(const LoadResult&, const LoadResult&) = default;
};

}  // namespace common::hex
