// The debug side of the simulated adapter, read the way the workstation reads
// it: answers byte by byte, frames put together from their fragments and
// checked with the layout the workstation expects for the chip and the
// report count.
#include "sim/touch_streamer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/touch_pattern.h"

namespace sim {
namespace {

using common::hid::Report;

// The same seed goes to TouchPattern and to the streamer, so a frame can be compared with
// pattern.Next.
constexpr std::uint32_t kSeed = 7;

// Byte 0 (the report id) stays 0, the command code goes in byte 1 and its two arguments in bytes 2
// and 3.
Report Command(std::uint8_t code, std::uint8_t byte2 = 0, std::uint8_t byte3 = 0) {
  Report report{};
  report[1] = code;
  report[2] = byte2;
  report[3] = byte3;
  return report;
}

// Sends a command and returns everything it answered.
std::vector<Report> Send(TouchStreamer& streamer, const Report& command) {
  std::vector<Report> answers;
  // An empty result means the command gets no direct answer, as with 0xB3, 0xB4 and 0xB5.
  streamer.Command(command, answers);
  return answers;
}

// 0xB0 as the workstation sends it: the chip, then 0 (serial) for IC_type 0..2 and 1 (IIC) above.
void StartRun(TouchStreamer& streamer, int IC_type) {
  // For example, IC_type 2 sends {0xB0, 2, 0} and IC_type 3 sends {0xB0, 3, 1}.
  Send(streamer, Command(0xB0, static_cast<std::uint8_t>(IC_type), IC_type <= 2 ? 0 : 1));
}

std::vector<Report> NextFrame(TouchStreamer& streamer) {
  std::vector<Report> fragments;
  // Gives the fragments of one frame, or none while the streamer is not streaming.
  streamer.NextFrame(fragments);
  return fragments;
}

// An answer with its code and the given bytes from byte 2 on, every other byte 0.
Report Answer(std::uint8_t code, std::vector<std::uint8_t> bytes = {}) {
  Report report{};
  report[1] = code;
  // The given bytes must fit in the report from byte 2 on.
  std::copy(bytes.begin(), bytes.end(), report.begin() + 2);
  return report;
}

struct Frame {
  std::vector<std::uint8_t> bytes;  // the frame's L bytes
  std::size_t reports = 0;
};

// Checks the fragment headers and lays the fragments' data side by side.
Frame Reassemble(const std::vector<Report>& fragments) {
  Frame frame;
  frame.reports = fragments.size();
  if (fragments.empty()) return frame;
  // L is big-endian in bytes 3 and 4 of every fragment, byte 2 holds the fragment index, and data
  // starts at byte 5. The count check below assumes 60 data bytes per fragment; e.g. L = 62 needs
  // 2 fragments.
  const std::size_t length = fragments[0][3] * 256U + fragments[0][4];
  for (std::size_t k = 0; k < fragments.size(); ++k) {
    EXPECT_EQ(fragments[k][1], 0xB3);
    EXPECT_EQ(fragments[k][2], k) << "fragment index";
    EXPECT_EQ(fragments[k][3] * 256U + fragments[k][4], length) << "fragment " << k;
    frame.bytes.insert(frame.bytes.end(), fragments[k].begin() + 5, fragments[k].end());
  }
  EXPECT_EQ(fragments.size(), length <= 60 ? 1U : length <= 120 ? 2U : 3U) << "report count for L = " << length;
  // Cuts the unused tail of the last fragment; the min keeps resize from growing a short frame,
  // which then fails the next check.
  frame.bytes.resize(std::min(frame.bytes.size(), length));
  EXPECT_EQ(frame.bytes.size(), length);
  return frame;
}

std::uint16_t BigEndian16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

int OneBits(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count) {
  int ones = 0;
  // Counts the set bits of every byte in the range; the caller keeps only the low bit as the
  // parity.
  for (std::size_t i = from; i < from + count; ++i) ones += std::popcount(bytes[i]);
  return ones;
}

struct Decoded {
  TouchSample sample;
  std::uint8_t parity = 0;
  bool parity_right = false;
};

// Reads a frame of `channels` channels in layout 'A', 'B' or 'C', checking its markers and length byte.
Decoded Decode(const std::vector<std::uint8_t>& f, char layout, int channels) {
  const std::size_t n = static_cast<std::size_t>(channels);
  const std::size_t p = 4 * n;
  // Layout A has two 0xAE markers and ends in 0xFF 0xFF, giving 4n + 6 bytes. B and C have one
  // marker, a parity byte, a length byte, 3 or 4 flag bytes and a final 0xFF; e.g. 13 channels in
  // B give 52 + 4 + 3 = 59 bytes.
  const std::size_t data = layout == 'A' ? 2 : 1;
  const std::size_t flag_bytes = layout == 'C' ? 4 : 3;
  const std::size_t length = layout == 'A' ? p + 6 : p + 4 + flag_bytes;
  Decoded decoded;
  if (f.size() != length) {
    ADD_FAILURE() << "frame of " << f.size() << " bytes, layout " << layout << " needs " << length;
    // Returns an empty sample, so the caller's comparisons fail instead of reading past the end of
    // the frame.
    return decoded;
  }
  EXPECT_EQ(f[0], 0xAE);
  if (layout == 'A') {
    EXPECT_EQ(f[1], 0xAE);
    EXPECT_EQ(f[p + 4], 0xFF);
    EXPECT_EQ(f[p + 5], 0xFF);
  } else {
    decoded.parity = f[p + 1];
    // The parity is the low bit of the count of set bits over the p data bytes, which start at
    // byte 1 in B and C.
    decoded.parity_right = decoded.parity == (OneBits(f, data, p) & 1);
    // The length byte holds p modulo 256; with 32 channels that is 128.
    EXPECT_EQ(f[p + 2], p & 0xFF) << "length byte";
    for (std::size_t i = 0; i < flag_bytes; ++i) {
      // The flag bytes are read with the first as most significant, so bit i of the result is
      // channel i.
      decoded.sample.key_flags = decoded.sample.key_flags << 8 | f[p + 3 + i];
    }
    EXPECT_EQ(f.back(), 0xFF);
  }
  for (std::size_t i = 0; i < n; ++i) {
    decoded.sample.raw.push_back(BigEndian16(f, data + 2 * i));
    // All raw values come first, 2 bytes each, and then all baselines.
    decoded.sample.baseline.push_back(BigEndian16(f, data + 2 * n + 2 * i));
  }
  return decoded;
}

TEST(TouchStreamer, AnswersTheRunHandshake) {
  struct Case {
    Report command;
    Report answer;
  };
  // 0xB0 is answered with its code alone; 0xB1 echoes its byte 2 followed by a 1.
  for (const auto& [command, answer] : {
           Case{Command(0xB0, 5, 1), Answer(0xB0)},
           Case{Command(0xB1, 0), Answer(0xB1, {0, 1})},
           Case{Command(0xB1, 1), Answer(0xB1, {1, 1})},
           Case{Command(0xB1, 2), Answer(0xB1, {2, 1})},
       }) {
    TouchStreamer streamer({});
    const auto answers = Send(streamer, command);
    ASSERT_EQ(answers.size(), 1U) << "command " << int{command[1]};
    EXPECT_EQ(answers[0], answer) << "command " << int{command[1]};
    EXPECT_FALSE(streamer.streaming());
  }
}

// A parameter set as the debug page lays it out for `IC_type`: settings in
// 3..40 and 45..54 (any values), 0xFF in 41..44, 0 in 55..59, the package
// in 60.
Report Download(std::uint8_t IC_type) {
  Report report{};
  report[1] = 0xB6;
  report[2] = IC_type;
  for (std::size_t at = 3; at <= 40; ++at) report[at] = static_cast<std::uint8_t>(at);
  for (std::size_t at = 41; at <= 44; ++at) report[at] = 0xFF;
  for (std::size_t at = 45; at <= 54; ++at) report[at] = static_cast<std::uint8_t>(0x80 + at);
  // Bytes 55 to 59 keep the 0 from the zeroed report.
  report[60] = 2;
  return report;
}

TEST(TouchStreamer, TakesAParameterSetOnlyWhenItsFixedBytesAreInPlaceForItsChip) {
  struct Case {
    const char* name;
    std::optional<int> chip;
    Report command;
    // 0x00 means the set was refused.
    std::uint8_t result;  // R[2] of 0xB6: 0xAA taken
  };
  // Takes the report by value, so each case alters its own copy.
  const auto changed = [](Report report, std::size_t at, std::uint8_t value) {
    report[at] = value;
    return report;
  };
  for (const Case& c : {
           Case{"well formed", 5, Download(5), 0xAA},
           Case{"no chip to compare with", std::nullopt, Download(9), 0xAA},
           Case{"set for another chip", 5, Download(6), 0x00},
           Case{"filler byte 41 not 0xFF", 5, changed(Download(5), 41, 0x00), 0x00},
           Case{"filler byte 44 not 0xFF", 5, changed(Download(5), 44, 0xFE), 0x00},
           Case{"byte 55 not 0", 5, changed(Download(5), 55, 0x01), 0x00},
           Case{"byte 59 not 0", 5, changed(Download(5), 59, 0xFF), 0x00},
       }) {
    TouchStreamer streamer({.chip = c.chip});
    const auto answers = Send(streamer, c.command);
    ASSERT_EQ(answers.size(), 1U) << c.name;
    EXPECT_EQ(answers[0], Answer(0xB6, {c.result})) << c.name;
    EXPECT_FALSE(streamer.streaming()) << c.name;
  }
}

TEST(TouchStreamer, LinkAnswerCarriesTheChipsChannelCountAndRate) {
  struct Case {
    int channels;
    int IC_type;
    std::uint8_t rate_high, rate_low;
  };
  for (const auto& [channels, IC_type, rate_high, rate_low] : {
           // The rate goes high byte first: 0x2580 is 9600 for the serial chips (IC_type 0 to 2),
           // and 0x0064 is 100 for IIC.
           Case{16, 0, 0x25, 0x80},  // serial, 9600 baud
           Case{40, 2, 0x25, 0x80},  // more than the workstation shows; it caps the count itself
           Case{0, 3, 0, 100},       // IIC, 100 kHz
           Case{32, 13, 0, 100},
       }) {
    TouchStreamer streamer({.channels = channels});
    StartRun(streamer, IC_type);
    const auto answers = Send(streamer, Command(0xB2));
    ASSERT_EQ(answers.size(), 1U);
    // The channel count is sent as configured, uncapped, so 40 stays 40.
    EXPECT_EQ(answers[0], Answer(0xB2, {1, static_cast<std::uint8_t>(channels), rate_high, rate_low}))
        << channels << " channels, IC_type " << IC_type;
  }
}

TEST(TouchStreamer, StreamsOnlyBetweenResumeAndPauseOrStop) {
  TouchStreamer streamer({});
  StartRun(streamer, 3);
  // 0xB0 alone does not start streaming.
  EXPECT_TRUE(NextFrame(streamer).empty()) << "no frames before 0xB3";

  // Byte 2 of 0xB3 is the channel count the frames carry.
  EXPECT_TRUE(Send(streamer, Command(0xB3, 8)).empty()) << "0xB3 is answered by the frames alone";
  EXPECT_TRUE(streamer.streaming());
  EXPECT_EQ(NextFrame(streamer).size(), 1U);

  for (const std::uint8_t halt : {std::uint8_t{0xB4}, std::uint8_t{0xB5}}) {
    EXPECT_TRUE(Send(streamer, Command(halt)).empty()) << int{halt};
    EXPECT_FALSE(streamer.streaming()) << int{halt};
    EXPECT_TRUE(NextFrame(streamer).empty()) << int{halt};
    // Per this loop, 0xB3 resumes even after 0xB5 without a new 0xB0.
    Send(streamer, Command(0xB3, 8));
    EXPECT_TRUE(streamer.streaming());
    EXPECT_EQ(NextFrame(streamer).size(), 1U);
  }
}

TEST(TouchStreamer, PauseKeepsTheTouchMovingWhileStopStartsItOver) {
  constexpr int kChannels = 8;
  TouchPattern pattern(kSeed);
  // The first two frames the streamer should send, in order.
  const TouchSample first = pattern.Next(kChannels, false);
  const TouchSample second = pattern.Next(kChannels, false);

  TouchStreamer streamer({.seed = kSeed});
  StartRun(streamer, 3);
  Send(streamer, Command(0xB3, kChannels));
  // IC_type 3 with 8 channels uses layout B: 32 + 4 + 3 = 39 bytes in one report.
  EXPECT_EQ(Decode(Reassemble(NextFrame(streamer)).bytes, 'B', kChannels).sample.raw, first.raw);
  Send(streamer, Command(0xB4));
  Send(streamer, Command(0xB3, kChannels));
  // After a pause the streamer goes on to the pattern's second frame.
  EXPECT_EQ(Decode(Reassemble(NextFrame(streamer)).bytes, 'B', kChannels).sample.raw, second.raw);
  Send(streamer, Command(0xB5));
  StartRun(streamer, 3);
  Send(streamer, Command(0xB3, kChannels));
  // After a stop and a fresh start the streamer sends the pattern's first frame again.
  EXPECT_EQ(Decode(Reassemble(NextFrame(streamer)).bytes, 'B', kChannels).sample.raw, first.raw);
}

// The report count follows from the frame length, and the workstation expects the layout its table gives for the
// chip's family and that count; three-report frames of family B are dropped by the workstation but still sent.
TEST(TouchStreamer, FramesTakeTheLayoutTheWorkstationChecks) {
  struct Case {
    int IC_type;
    int channels;
    std::size_t reports;
    char layout;
    std::size_t length;
  };
  for (const auto& [IC_type, channels, reports, layout, length] : {
           // Per this table, IC_type 0 to 2 always use layout A, IC_type 3 to 9 use B up to 24
           // channels and C from 25 on, and 10 to 13 always use C; e.g. 25 channels in C give 100
           // + 8 = 108 bytes, which needs 2 reports.
           Case{0, 0, 1, 'A', 6},     Case{1, 13, 1, 'A', 58},   Case{2, 14, 2, 'A', 62},   Case{0, 28, 2, 'A', 118},
           Case{1, 29, 3, 'A', 122},  Case{2, 32, 3, 'A', 134},  Case{3, 0, 1, 'B', 7},     Case{4, 13, 1, 'B', 59},
           Case{9, 14, 2, 'B', 63},   Case{5, 24, 2, 'B', 103},  Case{7, 25, 2, 'C', 108},  Case{8, 28, 2, 'C', 120},
           Case{6, 29, 3, 'C', 124},  Case{3, 32, 3, 'C', 136},  Case{10, 1, 1, 'C', 12},   Case{13, 13, 1, 'C', 60},
           Case{11, 14, 2, 'C', 64},  Case{12, 24, 2, 'C', 104}, Case{10, 28, 2, 'C', 120}, Case{11, 29, 3, 'C', 124},
           Case{13, 32, 3, 'C', 136},
       }) {
    SCOPED_TRACE(testing::Message() << "IC_type " << IC_type << ", " << channels << " channels");
    TouchPattern pattern(kSeed);
    // Draws the expected frame in the chip's own direction of touch.
    const TouchSample meant = pattern.Next(channels, TouchLowersRaw(IC_type));

    TouchStreamer streamer({.seed = kSeed});
    StartRun(streamer, IC_type);
    Send(streamer, Command(0xB3, static_cast<std::uint8_t>(channels)));
    const Frame frame = Reassemble(NextFrame(streamer));
    EXPECT_EQ(frame.reports, reports);
    // A fatal check, so Decode never reads a frame of the wrong size.
    ASSERT_EQ(frame.bytes.size(), length);

    const Decoded decoded = Decode(frame.bytes, layout, channels);
    EXPECT_EQ(decoded.sample.raw, meant.raw);
    EXPECT_EQ(decoded.sample.baseline, meant.baseline);
    // Layout A carries neither parity nor key flags.
    if (layout != 'A') {
      EXPECT_TRUE(decoded.parity_right);
      EXPECT_EQ(decoded.sample.key_flags, meant.key_flags);
    }
  }
}

TEST(TouchStreamer, EmptyFrameOfFamilyAIsMarkersAndTwoFreeBytes) {
  TouchStreamer streamer({});
  StartRun(streamer, 0);
  Send(streamer, Command(0xB3, 0));
  const auto fragments = NextFrame(streamer);
  ASSERT_EQ(fragments.size(), 1U);
  // Zero channels leave only the two markers, the two free bytes (0) and the closing 0xFF 0xFF.
  EXPECT_EQ(Reassemble(fragments).bytes, (std::vector<std::uint8_t>{0xAE, 0xAE, 0, 0, 0xFF, 0xFF}));
}

TEST(TouchStreamer, StreamsNoMoreThan32Channels) {
  TouchStreamer streamer({.channels = 40});
  StartRun(streamer, 0);
  Send(streamer, Command(0xB3, 40));
  // Forty channels are configured and asked for, but the frame holds 32: 4 × 32 + 6 = 134 bytes.
  EXPECT_EQ(Reassemble(NextFrame(streamer)).bytes.size(), 4U * 32 + 6);
}

TEST(TouchStreamer, BadParityInvertsTheParityByteOnly) {
  struct Case {
    int IC_type;
    int channels;
    char layout;
  };
  for (const auto& [IC_type, channels, layout] : {Case{3, 8, 'B'}, Case{9, 26, 'C'}, Case{10, 20, 'C'}}) {
    SCOPED_TRACE(testing::Message() << "IC_type " << IC_type << ", " << channels << " channels");
    TouchStreamer good({.seed = kSeed});
    // The same seed for both streamers, so their frames can differ only where bad_parity acts.
    TouchStreamer bad({.bad_parity = true, .seed = kSeed});
    for (TouchStreamer* streamer : {&good, &bad}) {
      StartRun(*streamer, IC_type);
      Send(*streamer, Command(0xB3, static_cast<std::uint8_t>(channels)));
    }
    for (int frame = 0; frame < 50; ++frame) {
      const auto good_bytes = Reassemble(NextFrame(good)).bytes;
      const auto bad_bytes = Reassemble(NextFrame(bad)).bytes;
      const Decoded decoded = Decode(bad_bytes, layout, channels);
      EXPECT_FALSE(decoded.parity_right) << "frame " << frame;
      // The wrong parity is still 0 or 1, so only its low bit is flipped.
      EXPECT_LE(decoded.parity, 1) << "frame " << frame;

      // In both B and C the parity byte sits at p + 1.
      const std::size_t parity_at = 4 * static_cast<std::size_t>(channels) + 1;
      ASSERT_GT(bad_bytes.size(), parity_at);
      auto repaired = bad_bytes;
      // Flipping the parity bit back must give exactly the good frame, so nothing else in the
      // frame changed.
      repaired[parity_at] ^= 1;
      EXPECT_EQ(repaired, good_bytes) << "frame " << frame;
    }
  }
}

// Across a whole sweep of the finger the workstation's own decoding sees it: the difference it computes for the
// chip is large only on the channel whose key flag is set, and every channel is touched in turn.
TEST(TouchStreamer, KeyFlagsMarkTheChannelTheWorkstationSeesTouched) {
  struct Case {
    int IC_type;
    int channels;
    char layout;
  };
  for (const auto& [IC_type, channels, layout] :
       {Case{4, 12, 'B'}, Case{7, 28, 'C'}, Case{8, 20, 'B'}, Case{13, 32, 'C'}}) {
    SCOPED_TRACE(testing::Message() << "IC_type " << IC_type << ", " << channels << " channels");
    TouchStreamer streamer({.seed = kSeed});
    StartRun(streamer, IC_type);
    Send(streamer, Command(0xB3, static_cast<std::uint8_t>(channels)));
    // 1U << 32 is undefined, so 32 channels take the full mask directly.
    const std::uint32_t all = channels == 32 ? ~0U : (1U << channels) - 1;
    std::uint32_t ever_flagged = 0;
    bool lifted = false;
    // The loop stops once every channel has been flagged, or after 100 frames per channel.
    for (int frame = 0; frame < 100 * channels && ever_flagged != all; ++frame) {
      const TouchSample sample = Decode(Reassemble(NextFrame(streamer)).bytes, layout, channels).sample;
      ASSERT_EQ(sample.raw.size(), static_cast<std::size_t>(channels)) << "frame " << frame;
      std::uint32_t touched = 0;
      for (int i = 0; i < channels; ++i) {
        const int raw = sample.raw[static_cast<std::size_t>(i)];
        const int baseline = sample.baseline[static_cast<std::size_t>(i)];
        // IC_type 0 to 7 raise the raw value on a touch and 8 to 13 lower it, so differ is
        // positive on a touch.
        const int differ = IC_type <= 7 ? raw - baseline : baseline - raw;
        EXPECT_GT(differ, -50) << "frame " << frame << ", channel " << i;
        // A channel counts as touched only above 100, which untouched noise must not reach.
        if (differ > 100) touched |= 1U << i;
      }
      EXPECT_EQ(sample.key_flags, touched) << "frame " << frame;
      // The finger may touch at most one channel at a time.
      EXPECT_LE(std::popcount(touched), 1) << "frame " << frame;
      ever_flagged |= sample.key_flags;
      // A frame with no flags set shows the finger lifted.
      lifted = lifted || sample.key_flags == 0;
      if (HasFailure()) break;  // one broken frame tells enough
    }
    EXPECT_EQ(ever_flagged, all) << "every channel is touched in turn";
    EXPECT_TRUE(lifted) << "the finger lifts between channels";
  }
}

}  // namespace
}  // namespace sim
