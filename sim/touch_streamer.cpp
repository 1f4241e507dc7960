#include "sim/touch_streamer.h"

#include <algorithm>

#include "common/wire/adapter_wire.h"
#include "sim/touch_frame.h"

namespace sim {
namespace {

namespace wire = common::wire;

constexpr std::size_t kCodeByte = 1;
constexpr std::uint8_t kSuccess = 1;            // R[3] of 0xB1, R[2] of 0xB2
constexpr std::uint8_t kFailure = 0;            // the same bytes when the supply or the link fails
constexpr std::uint8_t kParamsAccepted = 0xAA;  // R[2] of 0xB6
constexpr std::uint8_t kParamsRefused = 0x00;
constexpr std::uint16_t kSerialBaud = 9600;
constexpr std::uint16_t kIicKilohertz = 100;
constexpr int kMaxCountByte = 0xFF;
constexpr int kLastSerialChip = 2;  // IC_type 0..2 talk over a serial line, the others over IIC

// The bytes of a 0xB6 download that carry no setting: OUT[41..44] 0xFF,
// OUT[55..59] 0. A target given a shifted or torn set would take wrong values.
constexpr std::size_t kParamsFillerFirst = 41, kParamsFillerEnd = 45;
constexpr std::uint8_t kParamsFiller = 0xFF;
constexpr std::size_t kParamsZeroFirst = 55, kParamsZeroEnd = 60;

common::hid::Report AnswerTo(std::uint8_t code) {
  common::hid::Report answer{};
  answer[kCodeByte] = code;
  return answer;
}

}  // namespace

TouchStreamer::TouchStreamer(Options options) : options_(options), pattern_(options.seed, options.shape) {}

void TouchStreamer::Command(const common::hid::Report& command, std::vector<common::hid::Report>& answers) {
  const std::uint8_t code = command[kCodeByte];
  common::hid::Report answer = AnswerTo(code);
  switch (code) {
    case wire::CMD_DEBUG_START:
      IC_type_ = command[2];
      serial_link_ = command[3] == 0;
      break;
    case wire::CMD_DEBUG_POWER:
      answer[2] = command[2];
      answer[3] = options_.power_fail ? kFailure : kSuccess;
      break;
    case wire::CMD_DEBUG_COMM: {
      if (!LinkComesUp()) {
        answer[2] = kFailure;
        break;
      }
      // The chip's own count, even above what the workstation can show; the workstation caps it.
      answer[2] = kSuccess;
      answer[3] = static_cast<std::uint8_t>(std::clamp(options_.channels, 0, kMaxCountByte));
      const std::uint16_t rate = serial_link_ ? kSerialBaud : kIicKilohertz;
      answer[4] = static_cast<std::uint8_t>(rate >> 8);
      answer[5] = static_cast<std::uint8_t>(rate);
      break;
    }
    case wire::CMD_DEBUG_RESUME:
      // Key flags and the workstation's frame buffer end at 32 channels.
      streamed_channels_ = std::min<int>(command[2], wire::kMaxChannels);
      streaming_ = true;
      return;
    case wire::CMD_DEBUG_PAUSE:
      streaming_ = false;
      return;
    case wire::CMD_DEBUG_STOP:
      streaming_ = false;
      pattern_.Rewind();
      return;
    case wire::CMD_DEBUG_PARAMS:
      answer[2] = ParametersFit(command) ? kParamsAccepted : kParamsRefused;
      break;
    default:
      return;
  }
  answers.push_back(answer);
}

bool TouchStreamer::streaming() const { return streaming_; }

bool TouchStreamer::ParametersFit(const common::hid::Report& command) const {
  const auto all = [&](std::size_t first, std::size_t end, std::uint8_t value) {
    return std::all_of(command.begin() + first, command.begin() + end, [value](std::uint8_t b) { return b == value; });
  };
  // A set meant for another chip type is not the target's to take.
  const bool for_this_chip = !options_.chip || command[2] == *options_.chip;
  return for_this_chip && all(kParamsFillerFirst, kParamsFillerEnd, kParamsFiller) &&
         all(kParamsZeroFirst, kParamsZeroEnd, 0);
}

bool TouchStreamer::LinkComesUp() const {
  return !options_.chip || serial_link_ == (*options_.chip <= kLastSerialChip);
}

void TouchStreamer::NextFrame(std::vector<common::hid::Report>& out) {
  if (!streaming_) return;
  const TouchSample sample = pattern_.Next(streamed_channels_, TouchLowersRaw(IC_type_));
  const FrameLayout layout = LayoutFor(TouchFamilyOf(IC_type_), streamed_channels_);
  AppendFragments(EncodeFrame(layout, sample, options_.bad_parity), out);
}

}  // namespace sim
