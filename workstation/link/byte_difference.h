#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace workstation::link {

// Where a read-back first differs from what was written: the chip address and
// both bytes, so a failed verification names the place.
struct ByteDifference {
  std::uint32_t address = 0;
  std::uint8_t written = 0;
  std::uint8_t read = 0;

  friend bool operator==(const ByteDifference&, const ByteDifference&) = default;
};

// The first difference over the length the two have in common; `address` is
// where both start on the chip.
[[nodiscard]] inline std::optional<ByteDifference> FirstDifference(std::span<const std::uint8_t> written,
                                                                   std::span<const std::uint8_t> read,
                                                                   std::uint32_t address = 0) {
  const std::size_t n = std::min(written.size(), read.size());
  const auto [at_written, at_read] =
      std::mismatch(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(n), read.begin());
  if (at_read == read.begin() + static_cast<std::ptrdiff_t>(n)) return std::nullopt;
  return ByteDifference{address + static_cast<std::uint32_t>(at_read - read.begin()), *at_written, *at_read};
}

}  // namespace workstation::link
