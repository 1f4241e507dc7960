#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace workstation::touch {

// The values of a window by magnitude, for questions about "every value
// within ±limit" whose limit moves with the window (the detection level):
// how many, their sum and sum of squares, the largest and the smallest.
// Counts per magnitude 0..65535 (all that two 16-bit counts can differ by;
// larger magnitudes count as 65535) live in blocks of 256 made on first use,
// with totals per block, so that a question costs a few hundred steps
// whatever the window's length, and adding or removing a value a few.
class MagnitudeHistogram {
 public:
  static constexpr std::int32_t kLargestMagnitude = 65535;

  struct Summary {
    std::int64_t count = 0;
    std::int64_t sum = 0;
    std::uint64_t sum_of_squares = 0;
    std::int32_t min = 0;  // meaningful when count > 0
    std::int32_t max = 0;
  };

  // |value|, with what lies beyond the largest counted as the largest.
  [[nodiscard]] static std::int32_t MagnitudeOf(std::int32_t value);

  void Add(std::int32_t value) { Change(value, +1); }
  void Remove(std::int32_t value) { Change(value, -1); }

  // The values v with |v| <= limit.
  [[nodiscard]] Summary Within(std::int32_t limit) const;
  [[nodiscard]] std::int64_t CountWithin(std::int32_t limit) const;
  // The largest |v| held; 0 when empty.
  [[nodiscard]] std::int32_t LargestMagnitude() const;

 private:
  static constexpr int kBlockBits = 8;
  static constexpr std::int32_t kBlockSize = 1 << kBlockBits;
  static constexpr std::size_t kBlocks = (kLargestMagnitude + 1) / kBlockSize;

  // Values at or above 0 count on the positive side, so 0 is counted once.
  using Counts = std::array<std::uint32_t, kBlockSize>;
  struct Block {
    Counts positive{};
    Counts negative{};
  };
  struct Totals {
    std::int64_t positive = 0;
    std::int64_t negative = 0;
    std::int64_t sum = 0;
    std::uint64_t sum_of_squares = 0;
  };
  using CountsSide = Counts Block::*;
  using TotalsSide = std::int64_t Totals::*;

  void Change(std::int32_t value, int by);
  // The largest magnitude on a side at or below `limit`, or the smallest.
  [[nodiscard]] std::optional<std::int32_t> Highest(CountsSide counts, TotalsSide totals, std::int32_t limit) const;
  [[nodiscard]] std::optional<std::int32_t> Lowest(CountsSide counts, TotalsSide totals) const;

  std::array<std::unique_ptr<Block>, kBlocks> blocks_;
  std::array<Totals, kBlocks> totals_{};
};

}  // namespace workstation::touch
