// The touch settings in Parameters.ini: their own section, defaults for
// what is missing or unusable, and a save that reads back the same.
#include "workstation/touch/touch_settings.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace workstation::touch {
namespace {

// With no file, the defaults are a 500-frame window, a minimum SNR of 5, no noise limit, and a
// detection level that is found rather than set.
TEST(TouchSettings, MissingFileOrKeysGiveTheDefaults) {
  test_support::TempDir dir;
  const common::ini::PrivateProfile missing(dir / "Parameters.ini");
  const TouchSettings settings = ReadTouchSettings(missing);
  EXPECT_EQ(settings.window_frames, 500U);
  EXPECT_EQ(settings.limits.min_snr, 5.0);
  EXPECT_FALSE(settings.limits.max_noise);
  EXPECT_FALSE(settings.detection_level);

  const common::ini::PrivateProfile other_sections(dir.Write("Other.ini", "[BebugParameters]\r\nm_vcc=0\r\n"));
  // A file holding only other sections must read as exactly the value-initialised TouchSettings,
  // so the defaults and the struct's initialisers agree.
  EXPECT_EQ(ReadTouchSettings(other_sections), TouchSettings{});
}

TEST(TouchSettings, ReadsItsSectionAndPassesOverUnusableValues) {
  struct Case {
    const char* section;
    TouchSettings expected;
  };
  // Each expected value lists the window, then {min SNR, max noise}, then the detection level.
  // Rejected values fall back one key at a time: a zero, negative, non-numeric, nan, empty or
  // over-range value gives that key's default. 100000 is accepted as the largest window, a
  // trailing "x" makes "5x" unusable, and MaxNoise=0 means no limit.
  const Case cases[] = {
      {"[TouchStatistics]\r\nWindowFrames=2000\r\nMinSNR=2.5\r\nMaxNoise=12\r\nDetectionLevel=40\r\n",
       {2000, {2.5, 12.0}, 40}},
      // Keys are found whatever their case, as the platform's profile functions find them.
      {"[touchstatistics]\r\nminsnr=8\r\n", {500, {8.0, std::nullopt}, std::nullopt}},
      {"[TouchStatistics]\r\nWindowFrames=0\r\nMinSNR=-1\r\nMaxNoise=abc\r\nDetectionLevel=0\r\n", {}},
      {"[TouchStatistics]\r\nWindowFrames=100001\r\nMinSNR=nan\r\nMaxNoise=\r\nDetectionLevel=-5\r\n", {}},
      {"[TouchStatistics]\r\nWindowFrames=100000\r\nMinSNR=5x\r\nMaxNoise=0\r\n", {100000, {}, std::nullopt}},
  };
  for (const Case& c : cases) {
    test_support::TempDir dir;
    const common::ini::PrivateProfile parameters(dir.Write("Parameters.ini", c.section));
    EXPECT_EQ(ReadTouchSettings(parameters), c.expected) << c.section;
  }
}

TEST(TouchSettings, SaveKeepsTheOtherSectionsAndReadsBack) {
  test_support::TempDir dir;
  common::ini::PrivateProfile parameters(dir.Write("Parameters.ini", "[BebugParameters]\r\nm_vcc=0\r\n"));
  const TouchSettings changed{1500, {3.5, 20.0}, 25};
  // SaveTouchSettings reports success with an empty string, which is any other text is taken as a
  // failure message.
  ASSERT_EQ(SaveTouchSettings(parameters, changed), "");
  EXPECT_EQ(ReadTouchSettings(parameters), changed);
  // Writing the touch section must leave the other section's keys untouched.
  EXPECT_EQ(parameters.ReadInt("BebugParameters", "m_vcc", 1), 0);
  // The minimum SNR is written as its shortest decimal text.
  EXPECT_EQ(parameters.ReadString("TouchStatistics", "MinSNR", ""), "3.5");

  ASSERT_EQ(SaveTouchSettings(parameters, TouchSettings{}), "");
  EXPECT_EQ(ReadTouchSettings(parameters), TouchSettings{}) << "no noise limit and a found level save as such";
  // With no noise limit, MaxNoise is saved empty, and with no set level, DetectionLevel is saved
  // as 0. Both read back as absent, matching the rejection rules above.
  EXPECT_EQ(parameters.ReadString("TouchStatistics", "MaxNoise", "?"), "");
  EXPECT_EQ(parameters.ReadInt("TouchStatistics", "DetectionLevel", -1), 0);
}

}  // namespace
}  // namespace workstation::touch
