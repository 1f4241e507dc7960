/*
 * Places any bytes as a binary under the workstation's rules and under the updater's: a binary
 * within the size limit must be copied whole and report its length, and a larger one must report
 * zero.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "common/hex/binary_reader.h"

using namespace common::hex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto image = std::make_unique<ImageBuffer>();
  for (const ReaderRules& rules : {kWorkstationRules, kUpdaterRules}) {
    Erase(*image);
    const LoadResult result = PlaceBinary({data, size}, *image, rules);
    const bool fits = size <= rules.max_binary_bytes;
    if (result.value != (fits ? static_cast<std::int32_t>(size) : 0)) std::abort();
    if (fits && !std::equal(data, data + size, image->begin())) std::abort();
  }
  return 0;
}
