#pragma once

#include <cstdint>
#include <span>

#include "common/hid/report.h"
#include "common/wire/bootloader_wire.h"

namespace updater::core {

// The bootloader's commands, written into the link's output report. Each
// sets only the bytes it names; the others keep what the previous command
// left there, which is what bootloaders in the field have always received.
void PutConnect(common::hid::Report& out);
void PutErase(common::hid::Report& out);
// The block of the image at `offset` (a multiple of 32 below 65,536), placed
// by 1,024-byte page, 64-byte row and half row; OUT[37..64] are 0xFF.
void PutWrite(common::hid::Report& out, std::uint32_t offset,
              std::span<const std::uint8_t, common::wire::kBlockBytes> block);
void PutFinish(common::hid::Report& out, bool complete);

// Whether `answer` echoes the write in `sent`: the echo code, and R[2..36]
// equal to OUT[2..36] byte for byte.
[[nodiscard]] bool IsExactEcho(const common::hid::Report& sent, const common::hid::Report& answer);

}  // namespace updater::core
