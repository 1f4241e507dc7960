#pragma once

#include <filesystem>
#include <string>

#include "common/hex/image_buffer.h"
#include "common/hex/load_result.h"
#include "common/hex/reader_rules.h"

namespace common::hex {

// The extension without its dot, lower-cased, so "FW.Hex" counts as "hex".
[[nodiscard]] std::string LowerCaseExtension(const std::filesystem::path& path);

// Erases `image`, then reads the file by its extension: "hex" as Intel HEX,
// "bin" as a raw binary; any other extension loads nothing (result 0).
[[nodiscard]] LoadResult LoadImageFile(const std::filesystem::path& path, ImageSpan image, const ReaderRules& rules);

}  // namespace common::hex
