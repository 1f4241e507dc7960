#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace common::hex {

// Every image the suite handles lives in a buffer of the chip's whole 64 KiB
// address space; bytes that no file sets keep the erased value 0xFF.
inline constexpr std::size_t kImageSize = 0x10000;
inline constexpr std::uint8_t kErased = 0xFF;

using ImageBuffer = std::array<std::uint8_t, kImageSize>;
using ImageSpan = std::span<std::uint8_t, kImageSize>;
using ConstImageSpan = std::span<const std::uint8_t, kImageSize>;

inline void Erase(ImageSpan image) { std::fill(image.begin(), image.end(), kErased); }

// The image length after a load: the position just after the last byte below
// `loader_result` that is not 0xFF. 0xFF bytes inside the image stay part of it.
[[nodiscard]] inline std::uint32_t TrimmedLength(ConstImageSpan image, std::int32_t loader_result) {
  if (loader_result <= 0) return 0;
  std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(loader_result), image.size());
  while (end > 0 && image[end - 1] == kErased) --end;
  return static_cast<std::uint32_t>(end);
}

}  // namespace common::hex
