/*
 * Rebuilds touch frames from the fragments of 0xB3 answers and checks them. Feed keeps each
 * report's 60-byte payload in frame_ at the slot its fragment index names, and uses pending_
 * across calls to accept fragments 0, 1 and then 2 only in that order. When a frame is complete,
 * CheckFor picks the layout and how strictly to check it from the chip's frame family, the report
 * count and the channel count. Feed then checks the markers, end byte, parity and length before
 * copying out the data and any key flags.
 */
#include "workstation/link/frame_assembler.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>

#include "workstation/shell/chip_catalogue.h"

namespace workstation::link {
namespace {

using common::wire::kFragmentBytes;
using common::wire::kFrameEnd;
using common::wire::kFrameMarker;

using shell::FrameFamily;
enum class Layout { kA, kB, kC };

struct Check {
  Layout layout;
  bool parity_and_length;  // else the markers only
};

// Which layout a frame is read with and how strictly, by family and by the
// number of reports the frame came in. nullopt: the frame is dropped
// without a status.
std::optional<Check> CheckFor(FrameFamily family, int reports, int channels) {
  // Three flag bytes hold 24 bits, one per channel, so more than 24 channels needs the four-byte
  // flag word of layout C.
  const bool wide = channels > 24;
  switch (family) {
    case FrameFamily::kPlain:
      return Check{Layout::kA, false};
    case FrameFamily::kFlags24:
      if (reports == 1) return Check{Layout::kB, true};
      if (reports == 2) return Check{wide ? Layout::kC : Layout::kB, true};
      return std::nullopt;
    case FrameFamily::kFlags32:
      if (reports == 1) return Check{Layout::kC, false};
      if (reports == 2) return Check{Layout::kC, true};
      // Three reports: wide frames are checked by their markers only, narrower ones fully in
      // layout B.
      return wide ? Check{Layout::kC, false} : Check{Layout::kB, true};
  }
  return std::nullopt;
}

// 1 when the count of set bits is odd: {0x03, 0x01} has three ones and gives 1.
std::uint8_t Parity(const std::uint8_t* data, std::size_t size) {
  const int ones =
      std::accumulate(data, data + size, 0, [](int sum, std::uint8_t b) { return sum + std::popcount(b); });
  return static_cast<std::uint8_t>(ones & 1);
}

// {0x01, 0x02, 0x03} with count 3 gives 0x010203.
std::uint32_t BigEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

FrameAssembler::Result FrameAssembler::Feed(const common::hid::Report& report, int IC_type, int channels,
                                            std::uint32_t key_flags) {
  const std::size_t length = (std::size_t{report[3]} << 8) | report[4];
  const int fragment = report[2];
  // Length 60 needs 1 report, 100 needs 2 and 121 needs 3; anything longer than 180 still counts
  // as 3.
  const int reports = length <= kFragmentBytes ? 1 : length <= 2 * kFragmentBytes ? 2 : 3;
  const auto keep = [&](int at) {
    std::copy_n(report.begin() + 5, kFragmentBytes, frame_.begin() + at * kFragmentBytes);
  };

  if (reports == 1) {
    keep(0);
  } else if (fragment == 0 && !pending_) {
    keep(0);
    pending_ = true;
    return {};
  } else if (fragment == 1 && pending_) {
    keep(1);
    pending_ = reports == 3;
    if (pending_) return {};
  } else if (fragment == 2 && pending_ && reports == 3) {
    keep(2);
    pending_ = false;
  } else {
    return {};
  }

  // With at most 32 channels, p is at most 128, so the furthest byte read (f[p + 7] = 135) stays
  // inside the 180-byte frame_.
  channels = std::clamp(channels, 0, static_cast<int>(common::wire::kMaxChannels));
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  const auto check = CheckFor(chip != nullptr ? chip->debug.frames : FrameFamily::kPlain, reports, channels);
  if (!check) return {};

  // Four bytes per channel, raw value then baseline: 16 channels give p = 64.
  const std::size_t p = 4 * static_cast<std::size_t>(channels);
  const std::uint8_t* f = frame_.data();
  Result result;
  result.frame.channels = channels;
  result.frame.key_flags = key_flags;
  bool good = f[0] == kFrameMarker;
  const std::uint8_t* data = f + 1;
  switch (check->layout) {
    // Layout A: two markers, data from f[2], two end bytes after it, and no flags, so the caller's
    // key_flags stays.
    case Layout::kA:
      good = good && f[1] == kFrameMarker && f[p + 4] == kFrameEnd && f[p + 5] == kFrameEnd;
      data = f + 2;
      break;
    // Layouts B and C: one marker, data at f[1..p], parity at f[p+1], length at f[p+2], flags from
    // f[p+3], then the end byte.
    case Layout::kB:
      good = good && f[p + 6] == kFrameEnd;
      result.frame.key_flags = BigEndian(f + p + 3, 3);
      break;
    case Layout::kC:
      good = good && f[p + 7] == kFrameEnd;
      result.frame.key_flags = BigEndian(f + p + 3, 4);
      break;
  }
  // Parity covers the data bytes only, and the length byte must equal p.
  if (check->parity_and_length) good = good && f[p + 1] == Parity(f + 1, p) && f[p + 2] == p;
  if (!good) {
    result.outcome = Outcome::kBad;
    return result;
  }
  std::copy_n(data, p, result.frame.data.begin());
  result.outcome = Outcome::kGood;
  return result;
}

}  // namespace workstation::link
