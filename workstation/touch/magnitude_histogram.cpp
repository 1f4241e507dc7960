/*
 * Keeps a count of values per magnitude, split by sign, in blocks of 256 slots that are made the
 * first time Change lands in them, beside per-block totals of counts, sum and sum of squares. Add
 * and Remove both go through Change, which moves one slot and its block's totals together. Within
 * and CountWithin read whole blocks from the totals and scan only the block holding the limit slot
 * by slot. Highest and Lowest find the extremes by skipping any block whose side total is zero,
 * which relies on a nonzero total meaning the block exists.
 */
#include "workstation/touch/magnitude_histogram.h"

#include <algorithm>

namespace workstation::touch {
std::int32_t MagnitudeHistogram::MagnitudeOf(std::int32_t value) {
  // Negating in 64 bits keeps the lowest int32 from overflowing; -70000 becomes 70000 and is then
  // clamped to 65535.
  const std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  return static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, kLargestMagnitude));
}

void MagnitudeHistogram::Change(std::int32_t value, int by) {
  const std::int32_t magnitude = MagnitudeOf(value);
  // Magnitude 300 goes to block 1, slot 300 & 255 = 44.
  const auto index = static_cast<std::size_t>(magnitude >> kBlockBits);
  auto& block = blocks_[index];
  if (!block) block = std::make_unique<Block>();
  const bool negative = value < 0;
  // The pointer to member picks the side; 0 is not negative, so it counts on the positive side.
  auto& count = ((*block).*(negative ? &Block::negative : &Block::positive))[magnitude & (kBlockSize - 1)];
  // Unsigned wraparound makes by = -1 a decrement.
  count = static_cast<std::uint32_t>(count + static_cast<std::uint32_t>(by));
  Totals& totals = totals_[index];
  totals.*(negative ? &Totals::negative : &Totals::positive) += by;
  // The sum uses the real value, not the clamped magnitude, so the last block's totals hold the
  // true sums of values beyond 65535.
  totals.sum += by * static_cast<std::int64_t>(value);
  const auto square = static_cast<std::uint64_t>(static_cast<std::int64_t>(value) * value);
  // The square of any int32 fits in int64 (at most 2^62); unsigned add and subtract return the
  // total to what it was once the value is removed.
  totals.sum_of_squares = by > 0 ? totals.sum_of_squares + square : totals.sum_of_squares - square;
}

MagnitudeHistogram::Summary MagnitudeHistogram::Within(std::int32_t limit) const {
  Summary summary;
  // A negative limit holds no value: count 0, everything else 0.
  if (limit < 0) return summary;
  const std::int32_t top = std::min(limit, kLargestMagnitude);
  // The last block is read value by value unless the limit takes it whole:
  // its totals also hold the magnitudes beyond the limit.
  const bool whole = top == kLargestMagnitude;
  // With top 300, block 0 is read from its totals and block 1 is scanned over magnitudes 256..300.
  const std::size_t partial = static_cast<std::size_t>(top >> kBlockBits);
  const std::size_t whole_blocks = whole ? kBlocks : partial;
  for (std::size_t index = 0; index < whole_blocks; ++index) {
    const Totals& totals = totals_[index];
    summary.count += totals.positive + totals.negative;
    summary.sum += totals.sum;
    summary.sum_of_squares += totals.sum_of_squares;
  }
  // A block never made has had nothing in it, so it adds nothing.
  if (!whole && blocks_[partial]) {
    const Block& block = *blocks_[partial];
    const std::int32_t first = static_cast<std::int32_t>(partial) << kBlockBits;
    for (std::int32_t magnitude = first; magnitude <= top; ++magnitude) {
      const auto slot = static_cast<std::size_t>(magnitude - first);
      const std::int64_t positive = block.positive[slot];
      const std::int64_t negative = block.negative[slot];
      summary.count += positive + negative;
      // Positive values add their magnitude and negative ones subtract it.
      summary.sum += magnitude * (positive - negative);
      summary.sum_of_squares += static_cast<std::uint64_t>(std::int64_t{magnitude} * magnitude * (positive + negative));
    }
  }
  // min and max stay 0 when nothing lies within the limit.
  if (summary.count == 0) return summary;
  // With no value of a sign inside the limit, the extreme on that side is
  // the other sign's value nearest 0, which lies inside it.
  const auto highest_positive = Highest(&Block::positive, &Totals::positive, top);
  const auto highest_negative = Highest(&Block::negative, &Totals::negative, top);
  // For values {-3, -7} within the limit, no positive one is found, so max is -Lowest(negative) =
  // -3.
  summary.max = highest_positive ? *highest_positive : -*Lowest(&Block::negative, &Totals::negative);
  summary.min = highest_negative ? -*highest_negative : *Lowest(&Block::positive, &Totals::positive);
  return summary;
}

// The clamped values beyond 65535 do count at magnitude 65535, so unlike Within this needs no
// special case for the last block.
std::int64_t MagnitudeHistogram::CountWithin(std::int32_t limit) const {
  if (limit < 0) return 0;
  const std::int32_t top = std::min(limit, kLargestMagnitude);
  const auto partial = static_cast<std::size_t>(top >> kBlockBits);
  std::int64_t count = 0;
  for (std::size_t index = 0; index < partial; ++index) count += totals_[index].positive + totals_[index].negative;
  if (blocks_[partial]) {
    const Block& block = *blocks_[partial];
    for (std::int32_t slot = 0; slot <= (top & (kBlockSize - 1)); ++slot) {
      count += block.positive[static_cast<std::size_t>(slot)] + block.negative[static_cast<std::size_t>(slot)];
    }
  }
  return count;
}

std::int32_t MagnitudeHistogram::LargestMagnitude() const {
  const auto positive = Highest(&Block::positive, &Totals::positive, kLargestMagnitude);
  const auto negative = Highest(&Block::negative, &Totals::negative, kLargestMagnitude);
  // An empty histogram gives nullopt on both sides, hence 0.
  return std::max(positive.value_or(0), negative.value_or(0));
}

std::optional<std::int32_t> MagnitudeHistogram::Highest(CountsSide counts, TotalsSide totals,
                                                        std::int32_t limit) const {
  const auto last = static_cast<std::size_t>(limit >> kBlockBits);
  // index-- > 0 counts down from last to 0 without the unsigned index wrapping.
  for (std::size_t index = last + 1; index-- > 0;) {
    if (totals_[index].*totals == 0) continue;
    // A nonzero side total means Change made this block, so the dereference has a block behind it.
    const Counts& side = (*blocks_[index]).*counts;
    // Only the limit's own block is cut at the limit's slot; lower blocks are searched from their
    // top slot.
    const std::int32_t top = index == last ? limit & (kBlockSize - 1) : kBlockSize - 1;
    for (std::int32_t slot = top; slot >= 0; --slot) {
      if (side[static_cast<std::size_t>(slot)] != 0) return static_cast<std::int32_t>(index << kBlockBits) + slot;
    }
  }
  return std::nullopt;
}

std::optional<std::int32_t> MagnitudeHistogram::Lowest(CountsSide counts, TotalsSide totals) const {
  for (std::size_t index = 0; index < kBlocks; ++index) {
    if (totals_[index].*totals == 0) continue;
    const Counts& side = (*blocks_[index]).*counts;
    // A nonzero side total is taken to mean some slot on that side is nonzero, so found is used
    // without a check against end.
    const auto found = std::find_if(side.begin(), side.end(), [](std::uint32_t count) { return count != 0; });
    return static_cast<std::int32_t>(index << kBlockBits) + static_cast<std::int32_t>(found - side.begin());
  }
  return std::nullopt;
}

}  // namespace workstation::touch
