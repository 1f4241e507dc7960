// orvik-cli touch check against a simulated adapter whose channels have a
// set noise and touch depth, so that each channel's true SNR is known
// (depth / (2 x noise)); touch stats on saved runs, a hand-written one and
// one a check saved; and the exit codes of both.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/ini/private_profile.h"
#include "sim/simulated_adapter.h"
#include "tests/support/peer_transport.h"
#include "tests/workstation/cli/cli_fixture.h"

namespace workstation::cli {
namespace {

using ServedAdapter = test_support::Served<sim::SimulatedAdapter>;

struct Shape {
  int noise;
  int depth;
  // The 2.0 keeps the division in floating point, so {10, 50} gives 50 / 20 = 2.5 and not an
  // integer 2.
  [[nodiscard]] double snr() const { return depth / (2.0 * noise); }
};
// The true SNRs: 25, 30, 2.5 (below the limit of 5) and 25.
const std::vector<Shape> kShapes = {{2, 100}, {5, 300}, {10, 50}, {4, 200}};
// The simulated finger rests 30 frames of every 40 on each channel in turn:
// three rounds over the four channels.
constexpr const char* kFrames = "480";

// Builds a simulated adapter with one channel per shape and a frame every 1000 µs. Each channel
// gets its shape's noise and touch depth, so its expected SNR is known before the run.
ServedAdapter Serve(int chip, const std::vector<Shape>& shapes = kShapes) {
  sim::SimOptions options;
  options.chip = chip;
  options.channels = static_cast<int>(shapes.size());
  options.frame_interval_us = 1000;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    options.touch.noise[i] = shapes[i].noise;
    options.touch.depth[i] = shapes[i].depth;
  }
  return ServedAdapter(std::make_shared<sim::SimulatedAdapter>(options));
}

// std::getline drops each '\n' and makes no empty entry after a final newline, so the count equals
// the printed lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Every line must be one JSON object; a line that is not makes nlohmann::json::parse throw, and
// the test fails there.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> objects;
  for (const std::string& line : Lines(text)) objects.push_back(nlohmann::json::parse(line));
  return objects;
}

class TouchCommandsTest : public CliTest {
 protected:
  // The global options --adapter and --chip go before "touch check", so the words in `more` are
  // read as the subcommand's own options.
  CliResult Check(ServedAdapter& served, int chip, std::vector<std::string> more) {
    std::vector<std::string> words{"--adapter", served.address(), "--chip", std::to_string(chip), "touch", "check"};
    words.insert(words.end(), more.begin(), more.end());
    return Cli(words);
  }
};

// IC_type 5 reports key flags; IC_type 1 does not, so its touches are found
// by the detection level.
TEST_F(TouchCommandsTest, CheckMeasuresTheTrueSnrOfEveryChannel) {
  for (const int chip : {5, 1}) {
    SCOPED_TRACE(chip);
    // A fresh adapter for each chip, so each run starts with the simulated finger on channel 0.
    auto served = Serve(chip);
    const auto result = Check(served, chip, {"--frames", kFrames, "--json"});
    // Channel 2's SNR of 2.5 is below the default limit of 5, so the whole check is refused.
    EXPECT_EQ(result.code, kRefused) << "channel 2 fails\n" << result.err;
    const auto objects = JsonLines(result.out);
    // One object per channel, in channel order, then one report object: five lines for the four
    // shapes.
    ASSERT_EQ(objects.size(), kShapes.size() + 1) << result.out;
    for (std::size_t i = 0; i < kShapes.size(); ++i) {
      const nlohmann::json& channel = objects[i];
      EXPECT_EQ(channel["channel"], i);
      EXPECT_EQ(channel["frames"], 480);
      ASSERT_TRUE(channel["snr"].is_number()) << channel;
      // The tolerance is 5% of the true figure: channel 1 must measure 30 ± 1.5.
      EXPECT_NEAR(channel["snr"].get<double>(), kShapes[i].snr(), 0.05 * kShapes[i].snr()) << channel;
      EXPECT_NEAR(channel["signal"].get<double>(), kShapes[i].depth, 0.05 * kShapes[i].depth);
      EXPECT_EQ(channel["touches"], i == 0 ? 2 : 3) << "one touch a round; channel 0's first began with the run";
      EXPECT_EQ(channel["verdict"], kShapes[i].snr() >= 5 ? "PASS" : "FAIL");
      EXPECT_EQ(channel["touched_by"], chip == 5 ? "key flags" : "detection level");
      // Key flags decide touches for chip 5, so a detection level is reported only for chip 1.
      EXPECT_EQ(channel["detection_level"].is_null(), chip == 5);
      EXPECT_EQ(channel["min_snr"], 5.0);
      // No --max-noise was given and the settings set none, so no noise limit applies.
      EXPECT_TRUE(channel["max_noise"].is_null());
      for (const char* figure : {"baseline", "noise_pp", "noise_rms", "signal", "snr", "touches", "touched"}) {
        EXPECT_TRUE(channel["definitions"][figure].is_string()) << figure;
      }
    }
    const nlohmann::json& report = objects.back();
    EXPECT_EQ(report["verdict"], "FAIL");
    EXPECT_EQ(report["exit_code"], kRefused);
    EXPECT_EQ(report["records"], 480);
    EXPECT_NE(result.err.find("channel 2: FAIL: SNR"), std::string::npos) << result.err;
  }
}

TEST_F(TouchCommandsTest, CheckPassesWhenEveryChosenChannelPasses) {
  auto served = Serve(5);
  // "0-1,3" mixes a range and a single channel and leaves out channel 2, the only failing one, so
  // the run succeeds.
  const auto result = Check(served, 5, {"--frames", kFrames, "--channels", "0-1,3"});
  EXPECT_EQ(result.code, kSuccess) << result.err;
  const auto lines = Lines(result.out);
  // The heading line, the column header, then one row per chosen channel; lines[4] is channel 3's
  // row.
  ASSERT_EQ(lines.size(), 5U) << result.out;
  EXPECT_EQ(lines[0], "touched by key flags; SNR limit 5; noise limit none; 480 frames");
  EXPECT_TRUE(lines[4].starts_with("  3 ")) << lines[4];
  EXPECT_TRUE(lines[4].ends_with("PASS")) << lines[4];
}

TEST_F(TouchCommandsTest, LimitsComeFromTheSettingsUnlessTheCommandLineSetsThem) {
  common::ini::PrivateProfile parameters(dir_ / "Parameters.ini");
  // WriteString answers an empty string on success.
  ASSERT_EQ(parameters.WriteString("TouchStatistics", "MinSNR", "28"), "");
  // WindowFrames stands in for --frames when the command line gives none.
  ASSERT_EQ(parameters.WriteString("TouchStatistics", "WindowFrames", kFrames), "");
  auto served = Serve(5);
  // Neither --frames nor --min-snr is given, so both the frame count and the SNR limit come from
  // Parameters.ini.
  const auto strict = Check(served, 5, {"--channels", "0,1", "--json"});
  EXPECT_EQ(strict.code, kRefused) << "channel 0 (25) is below the settings' 28";
  const auto channels = JsonLines(strict.out);
  // Two channel objects and the report.
  ASSERT_EQ(channels.size(), 3U);
  EXPECT_EQ(channels[0]["frames"], 480) << "a run as long as the settings' window";
  EXPECT_EQ(channels[0]["verdict"], "FAIL");
  EXPECT_EQ(channels[1]["verdict"], "PASS");
  EXPECT_EQ(channels[1]["min_snr"], 28.0);

  // --min-snr 20 overrides the settings' 28, so channel 0 (25) and channel 1 (30) both pass.
  const auto lenient = Check(served, 5, {"--channels", "0,1", "--min-snr", "20", "--frames", kFrames});
  EXPECT_EQ(lenient.code, kSuccess) << lenient.err;

  // An untouched check (the finger stays on channel 0 for the first 30
  // frames): the noise limit alone judges channel 3, whose noise spans 8.
  const auto quiet = Check(served, 5, {"--channels", "3", "--frames", "20", "--max-noise", "8"});
  EXPECT_EQ(quiet.code, kSuccess) << quiet.err;
  // The same 20 untouched frames against a limit of 1: channel 3's peak-to-peak of 8 exceeds it,
  // so the check is refused.
  const auto noisy = Check(served, 5, {"--channels", "3", "--frames", "20", "--max-noise", "1"});
  EXPECT_EQ(noisy.code, kRefused) << noisy.err;
  EXPECT_NE(noisy.err.find("channel 3: FAIL: noise p-p "), std::string::npos) << noisy.err;
}

// What a check saved, read back by touch stats, gives the same figures.
TEST_F(TouchCommandsTest, StatsOfASavedCheckGiveTheCheckFigures) {
  for (const int chip : {5, 1}) {
    SCOPED_TRACE(chip);
    auto served = Serve(chip);
    // Each chip gets its own file, so the second run cannot read the first run's records.
    const std::string csv = dir_.Utf8("run" + std::to_string(chip) + ".csv");
    const auto live = Check(served, chip, {"--frames", kFrames, "--csv", csv, "--json"});
    ASSERT_EQ(live.code, kRefused) << live.err;
    // --json goes before "touch" here, as a global option.
    const auto stats = Cli({"--json", "touch", "stats", csv});
    EXPECT_EQ(stats.code, kRefused) << stats.err;
    auto replayed = JsonLines(stats.out);
    auto recorded = JsonLines(live.out);
    recorded.pop_back();  // the run's report
    ASSERT_EQ(replayed.size(), recorded.size());
    for (std::size_t i = 0; i < replayed.size(); ++i) {
      // Only stats adds a "file" field. Once that field is erased, every other field must match
      // the live check's object exactly.
      EXPECT_EQ(replayed[i]["file"], csv);
      replayed[i].erase("file");
      EXPECT_EQ(replayed[i], recorded[i]) << i;
    }
  }
}

// Two channels of IC_type 5, six frames: channel 0 untouched 1 -1 1 -1 and
// touched 20 20; channel 1 never touched, 0 1 -1 0 1 -1.
constexpr std::string_view kSaved =
    ",Baseline,,,Rawdata,,,Differ,,KeyFlagSN\r\n"
    "No.,Ch0,Ch1,,Ch0,Ch1,,Ch0,Ch1,--\r\n"
    "0,2000,2010,,2001,2010,,1,0,0x00000000,\r\n"
    "1,2000,2010,,1999,2011,,-1,1,0x00000000,\r\n"
    "2,2000,2010,,2020,2009,,20,-1,0x00000001,\r\n"
    "3,2000,2010,,2020,2010,,20,0,0x00000001,\r\n"
    "4,2000,2010,,2001,2011,,1,1,0x00000000,\r\n"
    "5,2000,2010,,1999,2009,,-1,-1,0x00000000,\r\n";

TEST_F(TouchCommandsTest, StatsPrintsATablePerFile) {
  const std::string file = dir_.Utf8("two.csv");
  dir_.Write("two.csv", kSaved);
  const auto result = Cli({"touch", "stats", file});
  EXPECT_EQ(result.code, kRefused) << "channel 1 has nothing to judge it by";
  // Traced from kSaved. Channel 0's untouched differs 1 −1 1 −1 give a peak-to-peak of 2 and an
  // RMS of 1.00. Its touched 20 20 give a signal of 20 and an SNR of 20 / 2 = 10. Channel 1's
  // differs 0 1 −1 0 1 −1 give a peak-to-peak of 2 and an RMS of √(4/6) ≈ 0.82. It has no touched
  // frame, so its signal and SNR show N/A.
  EXPECT_EQ(result.out, file +
                            ":\n"
                            "touched by key flags; SNR limit 5; noise limit none; 6 frames\n"
                            " Ch  Baseline Noise p-p Noise RMS   Signal     SNR Touches  Verdict\n"
                            "  0    2000.0         2      1.00     20.0   10.00       1  PASS\n"
                            "  1    2010.0         2      0.82      N/A     N/A       0  N/A\n");
  EXPECT_EQ(result.err, file + ": channel 1: N/A: no SNR (no touched frame), no noise limit\n");

  // With a noise limit of 2, channel 1's peak-to-peak of 2 is within it, so channel 1 is judged
  // and passes and the run succeeds.
  const auto judged = Cli({"touch", "stats", file, "--max-noise", "2"});
  EXPECT_EQ(judged.code, kSuccess) << judged.err;
  // Frames 4 and 5 hold differs 1 and −1 and are untouched: a peak-to-peak of 2 and no SNR.
  const auto last = Cli({"touch", "stats", file, "--frames", "2", "--json", "--channels", "0"});
  const auto objects = JsonLines(last.out);
  ASSERT_EQ(objects.size(), 1U);
  EXPECT_EQ(objects[0]["frames"], 2) << "the last two frames";
  EXPECT_EQ(objects[0]["noise_pp"], 2);
  EXPECT_TRUE(objects[0]["snr"].is_null());
}

TEST_F(TouchCommandsTest, BadUsageAndMissingAdapterHaveTheirExitCodes) {
  dir_.Write("two.csv", kSaved);
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int code;
  };
  // Each case reaches its exit code on its own. Port 1 on loopback is expected to have no adapter
  // listening.
  const Case cases[] = {
      {"no adapter", {"--adapter", "tcp:127.0.0.1:1", "--chip", "5", "touch", "check"}, kNoAdapter},
      {"frames and seconds", {"touch", "check", "--frames", "10", "--seconds", "1"}, kBadInput},
      {"no frames", {"touch", "check", "--frames", "0"}, kBadInput},
      {"a backwards range", {"touch", "check", "--channels", "3-1"}, kBadInput},
      {"a channel past 31", {"touch", "stats", dir_.Utf8("two.csv"), "--channels", "32"}, kBadInput},
      {"an SNR limit of 0", {"touch", "stats", dir_.Utf8("two.csv"), "--min-snr", "0"}, kBadInput},
      {"no file", {"touch", "stats"}, kBadInput},
      {"a missing file", {"touch", "stats", dir_.Utf8("missing.csv")}, kBadInput},
      {"a channel the run has not", {"touch", "stats", dir_.Utf8("two.csv"), "--channels", "2"}, kBadInput},
      {"help", {"touch", "check", "--help"}, kSuccess},
  };
  for (const Case& c : cases) {
    const auto result = Cli(c.words);
    EXPECT_EQ(result.code, c.code) << c.name << '\n' << result.err;
  }
  // The help for stats lists its options, --max-noise among them.
  EXPECT_NE(Cli({"touch", "stats", "--help"}).out.find("--max-noise"), std::string::npos);
}

}  // namespace
}  // namespace workstation::cli
