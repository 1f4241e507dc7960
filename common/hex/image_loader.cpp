/*
 * Picks a reader by the file's lower-cased extension, after erasing the image to 0xFF.
 */
#include "common/hex/image_loader.h"

#include "common/files/utf8_path.h"
#include "common/hex/binary_reader.h"
#include "common/hex/hex_reader.h"
#include "common/text/ascii_case.h"

namespace common::hex {

std::string LowerCaseExtension(const std::filesystem::path& path) {
  const std::string extension = common::files::Utf8Of(path.extension());
  // substr(1) drops the dot; a path without an extension gives an empty string.
  return common::text::ToLowerAscii(extension.empty() ? extension : extension.substr(1));
}

LoadResult LoadImageFile(const std::filesystem::path& path, ImageSpan image, const ReaderRules& rules) {
  Erase(image);
  const std::string extension = LowerCaseExtension(path);
  if (extension == "hex") return ReadHexFile(path, image, rules);
  if (extension == "bin") return ReadBinaryFile(path, image, rules);
  // An unknown extension gives value 0 with no message, and the image stays erased.
  return {0, {}};
}

}  // namespace common::hex
