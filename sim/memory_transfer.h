#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/hid/report.h"

namespace sim {

inline constexpr std::size_t kPieceBytes = 64;     // image bytes in one report
inline constexpr std::uint8_t kHeaderMark = 0xFF;  // OUT[2] of a read header; a block request carries its count

// A big-endian 16-bit number in report bytes `at` and `at` + 1.
[[nodiscard]] std::uint16_t BigEndian16(const common::hid::Report& report, std::size_t at);

// The adapter's side of an image the host writes: after the header, the
// host's reports carry nothing but data (no command code), so the adapter
// counts bytes to know which report ends the transfer.
class IncomingImage {
 public:
  // `count` bytes for address 0 on.
  IncomingImage(std::uint8_t header_code, std::uint16_t count);

  // A host that lost an answer starts over with the same header. Data that
  // looks exactly like it (the header code followed by the same count at the
  // start of a piece) is taken for a restart too; a real image hits that
  // about once in sixteen million pieces.
  [[nodiscard]] bool IsRestart(const common::hid::Report& report) const;
  // Stores the next piece, OUT[1..64] without the filler past the count, in
  // `memory`; bytes beyond its end are lost.
  void Take(const common::hid::Report& report, std::span<std::uint8_t> memory);
  [[nodiscard]] bool complete() const { return received_ >= count_; }
  [[nodiscard]] std::uint8_t header_code() const { return header_code_; }

 private:
  std::uint8_t header_code_;
  std::uint16_t count_;
  std::size_t received_ = 0;
};

// The answer to a block request (OUT[2] = n, OUT[3..4] = block number):
// R[1..n] are the n bytes at block × 64, the other bytes 0xFF. A request
// that is not for 1..64 bytes inside `memory` is refused with AA BB CC.
// `inverted_at` is a byte that reads back inverted.
[[nodiscard]] common::hid::Report ReadBlock(std::span<const std::uint8_t> memory, const common::hid::Report& request,
                                            std::optional<std::uint32_t> inverted_at = std::nullopt);

}  // namespace sim
