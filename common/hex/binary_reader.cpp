/*
 * Places raw binary data at the start of the image. ReadBinaryFile reads the whole file within the
 * rules' size limit and hands its bytes to PlaceBinary. PlaceBinary copies them only when they fit
 * both the limit and the image.
 */
#include "common/hex/binary_reader.h"

#include <algorithm>

#include "common/files/read_file.h"
#include "common/hex/reader_texts.h"

namespace common::hex {

LoadResult PlaceBinary(std::span<const std::uint8_t> bytes, ImageSpan image, const ReaderRules& rules) {
  if (bytes.size() > rules.max_binary_bytes || bytes.size() > image.size()) return {0, {}, true};
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return {static_cast<std::int32_t>(bytes.size()), {}};
}

LoadResult ReadBinaryFile(const std::filesystem::path& path, ImageSpan image, const ReaderRules& rules) {
  const auto file = files::ReadWholeFile(path, rules.max_binary_bytes);
  switch (file.status) {
    case files::FileContents::Status::kCannotOpen:
      // -1 marks a file that could not be opened, apart from an empty load (0).
      return {-1, texts::kBinOpenError};
    case files::FileContents::Status::kTooLarge:
      // The same result as an oversized buffer in PlaceBinary: value 0 with too_large set.
      return {0, {}, true};
    case files::FileContents::Status::kRead:
      break;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
  return PlaceBinary({data, file.bytes.size()}, image, rules);
}

}  // namespace common::hex
