#pragma once

#include <filesystem>
#include <span>

#include "common/hex/image_buffer.h"
#include "common/hex/load_result.h"
#include "common/hex/reader_rules.h"

namespace common::hex {

// Copies a raw binary image to the start of `image`. One longer than the
// rules allow is not placed and counts as an empty load (result 0, no
// message of its own: the caller's size check speaks for it).
[[nodiscard]] LoadResult PlaceBinary(std::span<const std::uint8_t> bytes, ImageSpan image, const ReaderRules& rules);

[[nodiscard]] LoadResult ReadBinaryFile(const std::filesystem::path& path, ImageSpan image, const ReaderRules& rules);

}  // namespace common::hex
