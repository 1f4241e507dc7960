#include "sim/touch_frame.h"

#include <algorithm>
#include <array>
#include <bit>

#include "common/wire/adapter_wire.h"

namespace sim {
namespace {

namespace wire = common::wire;

// What surrounds the data bytes in each layout, in frame order.
struct LayoutShape {
  int start_markers;  // 0xAE bytes before the data
  int free_bytes;     // bytes after the data that carry nothing
  bool checked;       // parity byte and length byte after the data
  int flag_bytes;     // big-endian key flags after the length byte
  int end_markers;    // closing 0xFF bytes
};

constexpr std::array<LayoutShape, 3> kShapes = {{
    {2, 2, false, 0, 2},  // kA
    {1, 0, true, 3, 1},   // kB
    {1, 0, true, 4, 1},   // kC
}};

constexpr int kLastFamilyA = 2;
constexpr int kLastFamilyB = 9;
constexpr int kChannelsIn24BitFlags = 24;
constexpr std::uint8_t kFragmentCode = wire::CMD_DEBUG_RESUME;
constexpr std::size_t kFragmentIndexByte = 2;
constexpr std::size_t kFrameLengthByte = 3;
constexpr std::size_t kFragmentDataByte = 5;

void AppendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int width) {
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint8_t Parity(std::span<const std::uint8_t> data) {
  int ones = 0;
  for (const std::uint8_t byte : data) ones += std::popcount(byte);
  return static_cast<std::uint8_t>(ones & 1);
}

}  // namespace

TouchFamily TouchFamilyOf(int IC_type) {
  if (IC_type <= kLastFamilyA) return TouchFamily::kA;
  if (IC_type <= kLastFamilyB) return TouchFamily::kB;
  return TouchFamily::kC;
}

// Family B frames of more than 28 channels need three reports, which the
// workstation drops; they still go out well formed, as the chip sends them.
FrameLayout LayoutFor(TouchFamily family, int channels) {
  if (family == TouchFamily::kA) return FrameLayout::kA;
  if (family == TouchFamily::kB && channels <= kChannelsIn24BitFlags) return FrameLayout::kB;
  return FrameLayout::kC;
}

std::vector<std::uint8_t> EncodeFrame(FrameLayout layout, const TouchSample& sample, bool bad_parity) {
  std::vector<std::uint8_t> data;
  for (const std::uint16_t value : sample.raw) AppendBigEndian(data, value, 2);
  for (const std::uint16_t value : sample.baseline) AppendBigEndian(data, value, 2);

  const LayoutShape& shape = kShapes[static_cast<std::size_t>(layout)];
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(shape.start_markers), wire::kFrameMarker);
  frame.insert(frame.end(), data.begin(), data.end());
  frame.resize(frame.size() + static_cast<std::size_t>(shape.free_bytes), 0);
  if (shape.checked) {
    frame.push_back(static_cast<std::uint8_t>(Parity(data) ^ (bad_parity ? 1 : 0)));
    frame.push_back(static_cast<std::uint8_t>(data.size()));
    AppendBigEndian(frame, sample.key_flags, shape.flag_bytes);
  }
  frame.resize(frame.size() + static_cast<std::size_t>(shape.end_markers), wire::kFrameEnd);
  return frame;
}

void AppendFragments(std::span<const std::uint8_t> frame, std::vector<common::hid::Report>& out) {
  for (std::size_t offset = 0, index = 0; offset < frame.size(); offset += wire::kFragmentBytes, ++index) {
    common::hid::Report report{};
    report[1] = kFragmentCode;
    report[kFragmentIndexByte] = static_cast<std::uint8_t>(index);
    report[kFrameLengthByte] = static_cast<std::uint8_t>(frame.size() >> 8);
    report[kFrameLengthByte + 1] = static_cast<std::uint8_t>(frame.size());
    const std::size_t piece = std::min(wire::kFragmentBytes, frame.size() - offset);
    std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(offset), piece, report.begin() + kFragmentDataByte);
    out.push_back(report);
  }
}

}  // namespace sim
