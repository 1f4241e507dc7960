/*
 * Moves images over 64-byte reports in both directions: IncomingImage counts the host's data
 * pieces after a write header and copies them into caller memory, and ReadBlock answers a block
 * request from memory.
 */
#include "sim/memory_transfer.h"

#include <algorithm>

#include "common/wire/adapter_wire.h"

namespace sim {
namespace {

constexpr std::size_t kCountAt = 2;  // OUT[2..3] of a write header
constexpr std::size_t kPieceAt = 1;  // data reports carry their bytes from OUT[1]

}  // namespace

// Bytes 0x12 then 0x34 give 0x1234.
std::uint16_t BigEndian16(const common::hid::Report& report, std::size_t at) {
  return static_cast<std::uint16_t>(report[at] << 8 | report[at + 1]);
}

IncomingImage::IncomingImage(std::uint8_t header_code, std::uint16_t count)
    : header_code_(header_code), count_(count) {}

bool IncomingImage::IsRestart(const common::hid::Report& report) const {
  return report[1] == header_code_ && BigEndian16(report, kCountAt) == count_;
}

void IncomingImage::Take(const common::hid::Report& report, std::span<std::uint8_t> memory) {
  // The last piece may be short: a count of 100 takes 64 bytes, then 36, after which complete()
  // holds.
  const std::size_t piece = std::min<std::size_t>(kPieceBytes, count_ - received_);
  // Bytes past memory's end still count as received, so the transfer completes even when they are
  // dropped.
  const std::size_t kept = received_ < memory.size() ? std::min(piece, memory.size() - received_) : 0;
  std::copy_n(report.begin() + kPieceAt, kept, memory.begin() + static_cast<std::ptrdiff_t>(received_));
  received_ += piece;
}

common::hid::Report ReadBlock(std::span<const std::uint8_t> memory, const common::hid::Report& request,
                              std::optional<std::uint32_t> inverted_at) {
  namespace wire = common::wire;
  common::hid::Report answer = common::hid::ErasedReport();
  answer[0] = 0;
  const std::size_t count = request[2];
  // Block 3 starts at address 192.
  const std::size_t address = std::size_t{BigEndian16(request, 3)} * kPieceBytes;
  if (count == 0 || count > kPieceBytes || address + count > memory.size()) {
    std::copy(std::begin(wire::kReadRefused), std::end(wire::kReadRefused), answer.begin() + 1);
    return answer;
  }
  std::copy_n(memory.begin() + static_cast<std::ptrdiff_t>(address), count, answer.begin() + 1);
  // Only an address inside the answered range is flipped; inverted_at 200 in block 3 flips R[9].
  if (inverted_at && *inverted_at >= address && *inverted_at < address + count) {
    answer[1 + *inverted_at - address] ^= 0xFF;
  }
  return answer;
}

}  // namespace sim
