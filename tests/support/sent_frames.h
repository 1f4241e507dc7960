#pragma once

// The touch frames a simulated adapter sent, read back from the 0xB3 answers
// the host was given, with the frame layouts as the protocol lays them down
// and nothing of the workstation's reassembly or decoder: what a debug run
// must show and save.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/hid/report.h"

namespace test_support {

struct SentFrame {
  std::vector<int> raw;  // one per channel
  std::vector<int> baseline;
  std::uint32_t key_flags = 0;  // none in the frames of IC_type 0..2
};

// The frames of a run of `channels` channels for `IC_type`, in the order
// they were sent. Fragments arrive in order: 0xB3, index, length (big-endian),
// then 60 frame bytes each.
inline std::vector<SentFrame> SentFrames(const std::vector<common::hid::Report>& delivered, int IC_type, int channels) {
  constexpr std::uint8_t kFrameAnswer = 0xB3;
  constexpr std::size_t kFragmentBytes = 60;
  const auto n = static_cast<std::size_t>(channels);
  const std::size_t data_bytes = 4 * n;
  // IC_type 0..2: AE AE, data. 3..9: AE, data, parity, length, 24-bit flags
  // (32-bit once the channels outgrow 24 bits). 10..13: AE, data, parity,
  // length, 32-bit flags.
  const bool two_markers = IC_type <= 2;
  const std::size_t data_at = two_markers ? 2 : 1;
  const std::size_t flag_bytes = two_markers ? 0 : (IC_type >= 10 || n > 24) ? 4 : 3;

  std::vector<SentFrame> frames;
  std::vector<std::uint8_t> frame;
  for (const common::hid::Report& report : delivered) {
    if (report[1] != kFrameAnswer) continue;
    const std::size_t length = (std::size_t{report[3]} << 8) | report[4];
    if (report[2] == 0 || length <= kFragmentBytes) frame.clear();
    frame.insert(frame.end(), report.begin() + 5, report.end());
    if (frame.size() < length) continue;
    SentFrame sent;
    const auto word = [&](std::size_t at) { return (frame[at] << 8) | frame[at + 1]; };
    for (std::size_t i = 0; i < n; ++i) {
      sent.raw.push_back(word(data_at + 2 * i));
      sent.baseline.push_back(word(data_at + 2 * n + 2 * i));
    }
    for (std::size_t i = 0; i < flag_bytes; ++i)
      sent.key_flags = (sent.key_flags << 8) | frame[data_at + data_bytes + 2 + i];
    frames.push_back(sent);
    frame.clear();
  }
  return frames;
}

// Differ as a debug run shows it: raw − baseline for IC_type 0..7,
// baseline − raw for 8..13.
inline std::vector<int> Differ(const SentFrame& frame, int IC_type) {
  std::vector<int> differ;
  for (std::size_t i = 0; i < frame.raw.size(); ++i) {
    differ.push_back(IC_type <= 7 ? frame.raw[i] - frame.baseline[i] : frame.baseline[i] - frame.raw[i]);
  }
  return differ;
}

}  // namespace test_support
