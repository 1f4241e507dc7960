/*
 * Weights start at 0, so the first byte never counts. For bytes 01 02 the sum is 2, folding keeps
 * 2, and the result is 0xFFFFFFFD.
 */
#include "common/hex/image_checksum.h"

namespace common::hex {

std::uint32_t ImageChecksum(std::span<const std::uint8_t> image) {
  std::uint32_t sum = 0;
  std::uint32_t weight = 0;
  for (const std::uint8_t byte : image) sum += weight++ * byte;
  const std::uint32_t folded = sum + (sum >> 16);
  return ~(folded + (folded >> 16));
}

}  // namespace common::hex
