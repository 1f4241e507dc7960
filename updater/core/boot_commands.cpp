/*
 * Builds the bootloader's commands in place in the link's output report and checks write echoes.
 * Connect, erase and finish set only the command byte and one parameter byte. A write sets the
 * address bytes, copies the data and pads the rest with 0xFF. IsExactEcho compares the answer with
 * a copy of the report as it was sent.
 */
#include "updater/core/boot_commands.h"

#include <algorithm>

namespace updater::core {
namespace {

using common::hid::Report;
using enum common::wire::BootCommand;
using common::wire::kBlockBytes;
using common::wire::kConnectKey;
using common::wire::kEraseKey;
using common::wire::kFinishAbort;
using common::wire::kFinishComplete;

// OUT[1] holds the command and OUT[2] its key or parameter; in a write, OUT[2] holds the page
// instead.
constexpr std::size_t kCommandAt = 1, kParameterAt = 2;
// BOOT_WRITE: OUT[2] page, OUT[3] row, OUT[4] half row, OUT[5..36] the data.
constexpr std::size_t kPageAt = 2, kRowAt = 3, kHalfAt = 4, kDataAt = 5;
constexpr std::size_t kEchoFirst = 2, kEchoEnd = kDataAt + kBlockBytes;  // R[2..36] repeat OUT[2..36]
constexpr std::uint8_t kPadding = 0xFF;

void PutCommand(Report& out, common::wire::BootCommand command, std::uint8_t parameter) {
  out[kCommandAt] = command;
  out[kParameterAt] = parameter;
}

}  // namespace

void PutConnect(Report& out) { PutCommand(out, BOOT_CONNECT, kConnectKey); }

void PutErase(Report& out) { PutCommand(out, BOOT_ERASE, kEraseKey); }

void PutWrite(Report& out, std::uint32_t offset, std::span<const std::uint8_t, kBlockBytes> block) {
  // The fill comes before the copy, so only the bytes after the data keep the 0xFF padding.
  std::fill(out.begin() + kDataAt, out.end(), kPadding);
  out[kCommandAt] = BOOT_WRITE;
  // Example: offset 1,120 gives page 1 (1120 >> 10), row 1 (17 & 0x0F) and half 1 (35 & 1), that
  // is 1,024 + 64 + 32.
  out[kPageAt] = static_cast<std::uint8_t>(offset >> 10);
  out[kRowAt] = static_cast<std::uint8_t>((offset >> 6) & 0x0F);
  out[kHalfAt] = static_cast<std::uint8_t>((offset >> 5) & 1);
  std::copy(block.begin(), block.end(), out.begin() + kDataAt);
}

void PutFinish(Report& out, bool complete) { PutCommand(out, BOOT_FINISH, complete ? kFinishComplete : kFinishAbort); }

bool IsExactEcho(const Report& sent, const Report& answer) {
  return answer[kCommandAt] == BOOT_WRITE_ECHO &&
         std::equal(sent.begin() + kEchoFirst, sent.begin() + kEchoEnd, answer.begin() + kEchoFirst);
}

}  // namespace updater::core
