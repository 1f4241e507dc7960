// Decoding a frame the link handed over, by chip family, and what a record
// keeps of it.
#include "workstation/debugger/touch_decoder.h"

#include <gtest/gtest.h>

#include "tests/workstation/debugger/debug_harness.h"

namespace workstation::debugger {
namespace {

using debugger_test::MakeFrame;

// Every case decodes the same three-channel frame. Raw 2300 over baseline 2000 gives differ 300
// for IC_type up to 7 and -300 from 8 on. Key flags 0x5 pass through only from IC_type 3 on.
TEST(TouchDecoder, DifferAndKeyFlagsFollowTheChipFamily) {
  struct Case {
    int IC_type;
    std::int32_t differ0;  // raw 2300, baseline 2000
    std::int32_t differ1;  // raw 1990, baseline 2000
    std::uint32_t key_flags;
  };
  for (const auto& [IC_type, differ0, differ1, key_flags] : {
           Case{0, 300, -10, 0}, Case{2, 300, -10, 0},        // family A: raw − baseline, no key flags
           Case{3, 300, -10, 0x5}, Case{7, 300, -10, 0x5},    // family B
           Case{8, -300, 10, 0x5}, Case{9, -300, 10, 0x5},    // baseline − raw from IC_type 8 on
           Case{10, -300, 10, 0x5}, Case{13, -300, 10, 0x5},  // family C
       }) {
    // The channel count is 3, so entry 3 is never written and must keep its zero default.
    const FrameRecord shown = DecodeFrame(MakeFrame({2300, 1990, 65535}, {2000, 2000, 0}, 0x5), 3, IC_type);
    EXPECT_EQ(shown.raw[0], 2300) << IC_type;
    EXPECT_EQ(shown.baseline[0], 2000) << IC_type;
    EXPECT_EQ(shown.differ[0], differ0) << IC_type;
    EXPECT_EQ(shown.differ[1], differ1) << IC_type;
    // A raw value of 65535 checks that the 16-bit value is read unsigned rather than as -1. With
    // baseline 0, the differ is 65535 or -65535 depending on the sign rule.
    EXPECT_EQ(shown.raw[2], 65535) << "unsigned 16-bit, IC_type " << IC_type;
    EXPECT_EQ(shown.differ[2], IC_type <= 7 ? 65535 : -65535) << IC_type;
    EXPECT_EQ(shown.key_flags, key_flags) << IC_type;
    EXPECT_EQ(shown.raw[3], 0) << "entries past the channel count stay 0";
  }
}

// All 32 channels are decoded, and each raw and baseline value is read from its own channel's
// place, up to index 31.
TEST(TouchDecoder, BaselinesFollowTheRawValuesOfAllChannels) {
  std::vector<int> raw(32), baseline(32);
  for (int i = 0; i < 32; ++i) {
    raw[static_cast<std::size_t>(i)] = 1000 + i;
    baseline[static_cast<std::size_t>(i)] = 3000 + i;
  }
  const FrameRecord shown = DecodeFrame(MakeFrame(raw, baseline), 32, 5);
  EXPECT_EQ(shown.raw[31], 1031);
  EXPECT_EQ(shown.baseline[0], 3000);
  EXPECT_EQ(shown.baseline[31], 3031);
  // A count beyond the block's room is held to 32 channels.
  EXPECT_EQ(DecodeFrame(MakeFrame(raw, baseline), 40, 5), shown);
}

// AllBaselinesZero looks at only the first count channels. A count of 0 gives true, since there is
// nothing to test.
TEST(TouchDecoder, AllBaselinesZeroLooksOnlyAtTheRunsChannels) {
  EXPECT_TRUE(AllBaselinesZero(DecodeFrame(MakeFrame({5, 6}, {0, 0}), 2, 1), 2));
  EXPECT_FALSE(AllBaselinesZero(DecodeFrame(MakeFrame({5, 6}, {0, 1}), 2, 1), 2));
  EXPECT_TRUE(AllBaselinesZero(FrameRecord{}, 0)) << "a frame of no channels has no baseline";
}

// SettledRecord zeroes a channel's raw, baseline and differ when either raw or baseline is above
// 60000. Exactly 60000 is kept, and the other channel and the key flags are left untouched.
TEST(TouchDecoder, SettledRecordsZeroChannelsAbove60000) {
  struct Case {
    int raw;
    int baseline;
    bool zeroed;
  };
  for (const auto& [raw, baseline, zeroed] : {
           Case{60000, 2000, false},
           Case{60001, 2000, true},
           Case{2000, 60000, false},
           Case{2000, 60001, true},
           Case{65535, 65535, true},
       }) {
    // IC_type 4 takes differ as raw − baseline, so channel 1, 2100 over 2000, gives the 100
    // checked below.
    const FrameRecord shown = DecodeFrame(MakeFrame({raw, 2100}, {baseline, 2000}, 3), 2, 4);
    const FrameRecord kept = SettledRecord(shown, 2);
    EXPECT_EQ(kept.raw[0], zeroed ? 0 : raw) << raw << '/' << baseline;
    EXPECT_EQ(kept.baseline[0], zeroed ? 0 : baseline) << raw << '/' << baseline;
    EXPECT_EQ(kept.differ[0], zeroed ? 0 : raw - baseline) << raw << '/' << baseline;
    EXPECT_EQ(kept.differ[1], 100) << "the other channel stays";
    EXPECT_EQ(kept.key_flags, 3U);
  }
}

}  // namespace
}  // namespace workstation::debugger
