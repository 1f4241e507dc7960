// Any run of 0xB3 reports, for any chip and channel count: reassembly stays
// inside its buffers, and a good frame hands over exactly the data block the
// channel count asks for, nothing past it.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/wire/adapter_wire.h"
#include "workstation/link/frame_assembler.h"

using workstation::link::FrameAssembler;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int IC_type = data[0] % 16;  // two past the catalogue: a type no family claims
  constexpr int kMaxChannels = static_cast<int>(common::wire::kMaxChannels);
  const int channels = data[1] % (kMaxChannels + 2);  // one past the most a frame has room for
  data += 2;
  size -= 2;

  FrameAssembler assembler;
  std::uint32_t key_flags = 0;
  constexpr std::size_t kPayload = common::hid::kReportSize - 1;
  for (std::size_t at = 0; at < size; at += kPayload) {
    common::hid::Report report{};
    std::memcpy(report.data() + 1, data + at, std::min(kPayload, size - at));
    report[1] = 0xB3;  // the reader hands over only these
    const FrameAssembler::Result result = assembler.Feed(report, IC_type, channels, key_flags);
    if (result.outcome != FrameAssembler::Outcome::kGood) continue;
    const auto used = static_cast<std::size_t>(4 * std::min(channels, kMaxChannels));
    if (std::any_of(result.frame.data.begin() + static_cast<std::ptrdiff_t>(used), result.frame.data.end(),
                    [](std::uint8_t byte) { return byte != 0; })) {
      std::abort();  // bytes past the channels' data leaked in from the frame buffer
    }
    key_flags = result.frame.key_flags;
  }
  return 0;
}
