#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace installer::testing {

// A second LZMA1 encoder, written apart from liblzma: every byte is coded as
// a literal (lc 3, lp 0, pb 2) and the stream ends without the end marker,
// as LzmaLib's LzmaCompress ends its streams. What it writes must decode
// with any LZMA1 decoder that knows the size.
inline std::vector<std::uint8_t> EncodeLiterals(std::span<const std::uint8_t> data) {
  struct RangeEncoder {
    std::uint64_t low = 0;
    std::uint32_t range = 0xFFFFFFFF;
    std::uint8_t cache = 0;
    std::uint64_t cache_size = 1;
    std::vector<std::uint8_t> out;

    void ShiftLow() {
      if (static_cast<std::uint32_t>(low) < 0xFF000000U || (low >> 32) != 0) {
        const auto carry = static_cast<std::uint8_t>(low >> 32);
        std::uint8_t held = cache;
        do {
          out.push_back(static_cast<std::uint8_t>(held + carry));
          held = 0xFF;
        } while (--cache_size != 0);
        cache = static_cast<std::uint8_t>(low >> 24);
      }
      ++cache_size;
      low = (low & 0x00FFFFFF) << 8;
    }
    void Bit(std::uint16_t& probability, unsigned bit) {
      const std::uint32_t bound = (range >> 11) * probability;
      if (bit == 0) {
        range = bound;
        probability = static_cast<std::uint16_t>(probability + ((2048 - probability) >> 5));
      } else {
        low += bound;
        range -= bound;
        probability = static_cast<std::uint16_t>(probability - (probability >> 5));
      }
      while (range < (1U << 24)) {
        range <<= 8;
        ShiftLow();
      }
    }
  };
  constexpr unsigned kLc = 3;
  constexpr unsigned kPbMask = 3;
  std::vector<std::uint16_t> is_match(16, 1024);  // state 0 throughout: literals only
  std::vector<std::uint16_t> literals(0x300U << kLc, 1024);
  RangeEncoder coder;
  std::uint8_t previous = 0;
  for (std::size_t position = 0; position < data.size(); ++position) {
    coder.Bit(is_match[position & kPbMask], 0);
    std::uint16_t* probabilities = &literals[0x300U * (previous >> (8 - kLc))];
    unsigned symbol = 1;
    for (int i = 7; i >= 0; --i) {
      const unsigned bit = (data[position] >> i) & 1U;
      coder.Bit(probabilities[symbol], bit);
      symbol = (symbol << 1) | bit;
    }
    previous = data[position];
  }
  for (int i = 0; i < 5; ++i) coder.ShiftLow();
  return coder.out;
}

}  // namespace installer::testing
