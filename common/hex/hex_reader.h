#pragma once

#include <filesystem>
#include <string_view>

#include "common/hex/image_buffer.h"
#include "common/hex/load_result.h"
#include "common/hex/reader_rules.h"

namespace common::hex {

// Reads Intel HEX text (line ends already as the file's text mode gives
// them) into `image`, which the caller has filled with 0xFF. Only 16-bit
// addresses exist here: data that would land beyond 0xFFFF refuses the file.
// On a refused file every image byte is 0xFF again.
[[nodiscard]] LoadResult ReadHexText(std::string_view text, ImageSpan image, const ReaderRules& rules);

// Reads the file as text (CR LF counts as one line end) and parses it with
// ReadHexText.
[[nodiscard]] LoadResult ReadHexFile(const std::filesystem::path& path, ImageSpan image, const ReaderRules& rules);

}  // namespace common::hex
