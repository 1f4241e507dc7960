// Any text, any rules: the reader must stay inside the 64 KiB image, report a
// result in range, and leave nothing behind when it refuses the file.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "common/hex/hex_reader.h"

using namespace common::hex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto image = std::make_unique<ImageBuffer>();
  Erase(*image);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LoadResult result = ReadHexText(text, *image, FUZZ_RULES);

  if (result.value < 0 || result.value > static_cast<std::int32_t>(kImageSize)) std::abort();
  if (!result.message.empty() && result.value != 0) std::abort();
  if (result.value == 0 && std::any_of(image->begin(), image->end(), [](auto b) { return b != kErased; })) {
    std::abort();  // a refused or empty file must not leave bytes in the image
  }
  return 0;
}
