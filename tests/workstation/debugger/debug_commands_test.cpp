// orvik-cli debug and ctk-params against a simulated adapter served over
// TCP: the lines and files a run leaves, its exit codes, and a clean end on
// Ctrl-C.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "common/files/utf8_path.h"
#include "common/ini/private_profile.h"
#include "tests/support/peer_transport.h"
#include "tests/support/sent_frames.h"
#include "tests/support/tapped_simulator.h"
#include "tests/workstation/cli/cli_fixture.h"
#include "tests/workstation/debugger/expected_csv.h"
#include "workstation/debugger/debug_texts.h"

namespace workstation::cli {
namespace {

namespace texts = debugger::texts;

using common::files::PathFromUtf8;
using common::files::Utf8Of;
using ServedAdapter = test_support::Served<test_support::TappedSimulator>;
using test_support::SentFrame;
using test_support::SentFrames;

// A simulated chip streaming a frame every millisecond, on a loopback port,
// behind a tap that keeps the frames it sent.
ServedAdapter Serve(int chip, int channels = 6, sim::Faults faults = {}) {
  // Faults are injected into the simulator. The frame interval of 1000 µs gives one frame per
  // millisecond.
  sim::SimOptions options;
  options.chip = chip;
  options.channels = channels;
  options.faults = faults;
  options.frame_interval_us = 1000;
  return ServedAdapter(std::make_shared<test_support::TappedSimulator>(options));
}

// The host's reports since it connected, once `expected` came (over TCP a
// report reaches the simulator a moment after the host sent it).
std::uint32_t HostReports(ServedAdapter& served, std::uint32_t expected) {
  (void)served.peer().Codes(expected);
  // The Codes wait only delays the read; its result is not used. The count read is the simulator's
  // own total of reports from the host.
  return served.peer().sim().HostReports();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The first `count` frames the adapter sent, once it sent that many.
std::vector<SentFrame> FirstSent(ServedAdapter& served, int IC_type, int channels, std::size_t count) {
  // The bytes the tap delivered are decoded as frames of this IC_type and channel count. If fewer
  // than `count` went out, all of them are returned.
  auto sent = SentFrames(served.peer().delivered(), IC_type, channels);
  if (sent.size() > count) sent.resize(count);
  return sent;
}

// "N,v0,v1,...": a record number and one value per channel, as a line shows them.
std::string Line(std::size_t number, const std::vector<int>& values) {
  // For example, Line(2, {5, −1}) gives "2,5,-1".
  std::string line = std::to_string(number);
  for (const int value : values) line += "," + std::to_string(value);
  return line;
}

class DebugCommandsTest : public CliTest {
 protected:
  // The global options precede "debug", so the words in `more` are the debug command's own
  // options.
  CliResult Debug(ServedAdapter& served, int chip, std::vector<std::string> more) {
    std::vector<std::string> words{"--adapter", served.address(), "--chip", std::to_string(chip), "debug"};
    words.insert(words.end(), more.begin(), more.end());
    return Cli(words);
  }
};

TEST_F(DebugCommandsTest, StreamsALinePerFrameAndSavesTheRecordsAtTheEnd) {
  auto served = Serve(5);
  const auto csv = dir_ / "run.csv";
  const auto result = Debug(served, 5, {"--frames", "5", "--csv", Utf8Of(csv)});
  ASSERT_EQ(result.code, kSuccess) << result.err;
  // Seven reports are sent: the version query, 0xB0 to 0xB3, then Pause and Stop.
  EXPECT_EQ(HostReports(served, 7), 7U) << "version, 0xB0..0xB3, then Pause and Stop";
  const auto sent = FirstSent(served, 5, 6, 5);
  ASSERT_EQ(sent.size(), 5U);
  std::vector<std::string> expected;
  // The expected output is built from the frames the adapter actually sent: one line each,
  // numbered from 0.
  for (std::size_t frame = 0; frame < sent.size(); ++frame) expected.push_back(Line(frame, sent[frame].raw));
  EXPECT_EQ(Lines(result.out), expected) << "record number, then the raw values";
  // The saved file must match the CSV built from those same frames.
  EXPECT_EQ(test_support::ReadFile(csv), debugger_test::ExpectedCsv(sent, 5, 6));
}

TEST_F(DebugCommandsTest, DataKindChoosesWhatTheLinesList) {
  auto served = Serve(5);
  const auto differ = Debug(served, 5, {"--frames", "1", "--data-kind", "differ"});
  ASSERT_EQ(differ.code, kSuccess) << differ.err;
  const auto sent = FirstSent(served, 5, 6, 1);
  ASSERT_EQ(sent.size(), 1U);
  // With --data-kind differ, each line lists the differ values computed for IC_type 5 instead of
  // the raw values.
  EXPECT_EQ(Lines(differ.out), std::vector<std::string>{Line(0, test_support::Differ(sent[0], 5))});
}

TEST_F(DebugCommandsTest, JsonPrintsAnObjectPerFrameThenTheReport) {
  auto served = Serve(12, 5);
  const auto result =
      Cli({"--adapter", served.address(), "--chip", "12", "--json", "debug", "--frames", "3", "--csv", dir_.Utf8()});
  ASSERT_EQ(result.code, kSuccess) << result.err;
  const auto lines = Lines(result.out);
  // Three frame objects, then the report.
  ASSERT_EQ(lines.size(), 4U);
  const auto sent = FirstSent(served, 12, 5, 3);
  ASSERT_EQ(sent.size(), 3U);
  const auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["frame"], 0);
  EXPECT_EQ(first["baseline"], nlohmann::json(sent[0].baseline));
  EXPECT_EQ(first["differ"], nlohmann::json(test_support::Differ(sent[0], 12))) << "baseline − raw for IC_type 12";
  EXPECT_EQ(first["key_flags"], sent[0].key_flags);
  const auto report = nlohmann::json::parse(lines[3]);
  EXPECT_EQ(report["outcome"], "succeeded");
  EXPECT_EQ(report["channels"], 5);
  EXPECT_EQ(report["link"], "IIC");
  EXPECT_EQ(report["rate"], 100);
  EXPECT_EQ(report["frames"], 3);
  EXPECT_EQ(report["records"], 3);
  const auto saved = PathFromUtf8(report["csv"].get<std::string>());
  EXPECT_EQ(saved.parent_path(), dir_.path()) << "a folder takes the page's time-stamped name";
  EXPECT_TRUE(Utf8Of(saved.filename()).ends_with("-SaveData.csv"));
  EXPECT_EQ(test_support::ReadFile(saved), debugger_test::ExpectedCsv(sent, 12, 5));
}

TEST_F(DebugCommandsTest, FailuresPrintThePagesTextsAndTheirExitCodes) {
  struct Case {
    const char* name;
    int chip;
    int page_chip;
    sim::Faults faults;
    std::vector<std::string> options;
    int code;
    std::string_view text;
  };
  sim::Faults power_fail, lost_answer;
  power_fail.power_fail = true;
  lost_answer.drop_answer_to = 3;  // the version query is report 1, 0xB0 report 2, 0xB1 report 3
  // Where page_chip differs from chip, the simulator runs one chip while the CLI is told another,
  // which makes the link check fail.
  const Case cases[] = {
      {"internal supply", 1, 1, power_fail, {"--supply", "3v"}, kRefused, texts::kInternalSupplyFailed},
      {"external supply", 1, 1, power_fail, {"--supply", "ext"}, kRefused, texts::kExternalSupplyMissing},
      {"IIC link", 0, 5, {}, {}, kRefused, texts::kIicLinkFailed},
      {"serial link", 5, 2, {}, {}, kRefused, texts::kSerialLinkFailed},
      // The lost answer ends the run after three answer times of silence.
      {"silent adapter", 3, 3, lost_answer, {"--answer-wait-ms", "100"}, kNoAdapter, texts::kTimeout},
  };
  for (const Case& c : cases) {
    auto served = Serve(c.chip, 6, c.faults);
    std::vector<std::string> words{"--frames", "3"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    // Every case adds --frames 3 to its own options.
    const auto result = Debug(served, c.page_chip, words);
    EXPECT_EQ(result.code, c.code) << c.name << '\n' << result.err;
    ASSERT_FALSE(result.err.empty()) << c.name;
    // Earlier lines of stderr may differ; the last one must be the page's text for this failure.
    EXPECT_EQ(Lines(result.err).back(), c.text) << c.name;
    EXPECT_EQ(result.out, "") << c.name << ": stdout carries frames only";
  }
  // No adapter listens on port 1 of loopback, so the run ends with kNoAdapter.
  EXPECT_EQ(Cli({"--adapter", "tcp:127.0.0.1:1", "--chip", "3", "debug"}).code, kNoAdapter);
}

TEST_F(DebugCommandsTest, YLimitsOfTheSettingsThatRefuseStartAreBadInput) {
  common::ini::PrivateProfile parameters(dir_ / "Parameters.ini");
  // The settings set a baseline lower limit of 9000, which makes the run refuse to start.
  ASSERT_EQ(parameters.WriteIniInt("BebugParameters", "m_blmin", 9000), "");
  auto served = Serve(0);
  const auto result = Debug(served, 0, {"--frames", "1"});
  EXPECT_EQ(result.code, kBadInput);
  ASSERT_FALSE(result.err.empty());
  EXPECT_EQ(Lines(result.err).back(), texts::kBaselineLimits);
  // The start is refused after the version query and before any 0xB0.
  EXPECT_EQ(served.peer().sim().HostReports(), 1U) << "only the version query went out";
}

TEST_F(DebugCommandsTest, CtrlCEndsTheRunWithPauseAndStop) {
  auto served = Serve(2, 3);
  const auto csv = dir_ / "interrupted.csv";
  CliResult result{};
  // The run goes on a thread so the test thread can raise SIGINT while the run is still streaming.
  std::thread run([&] { result = Debug(served, 2, {"--csv", Utf8Of(csv)}); });
  // A few frames on their way; how many the run took before Ctrl-C is the
  // machine's business, and every one printed is saved.
  served.peer().WaitForDelivered(0xB3, 3);
  // std::raise sends SIGINT to this process; the CLI must take it as an end to the run and not as
  // a crash, so the exit code is still kSuccess.
  std::raise(SIGINT);
  run.join();
  EXPECT_EQ(result.code, kSuccess) << result.err;
  EXPECT_EQ(HostReports(served, 7), 7U) << "0xB4 and 0xB5 went out";
  const auto printed = Lines(result.out);
  const auto sent = FirstSent(served, 2, 3, printed.size());
  ASSERT_EQ(sent.size(), printed.size());
  // If no frame came before the interrupt, no CSV is written at all.
  if (printed.empty()) {
    EXPECT_FALSE(std::filesystem::exists(csv));
  } else {
    EXPECT_EQ(test_support::ReadFile(csv), debugger_test::ExpectedCsv(sent, 2, 3));
  }
}

// How many frames the time lets in is the machine's business; whatever it
// is, each one printed is saved.
TEST_F(DebugCommandsTest, SecondsEndTheRunAsFramesDo) {
  auto served = Serve(9, 2);
  const auto csv = dir_ / "timed.csv";
  // 0.05 seconds at one frame per millisecond lets in about fifty frames, but the test relies only
  // on printed and saved frames matching.
  const auto result = Debug(served, 9, {"--seconds", "0.05", "--csv", Utf8Of(csv)});
  ASSERT_EQ(result.code, kSuccess) << result.err;
  EXPECT_EQ(HostReports(served, 7), 7U) << "ended with Pause and Stop";
  const auto printed = Lines(result.out);
  const auto sent = FirstSent(served, 9, 2, printed.size());
  ASSERT_EQ(sent.size(), printed.size());
  if (printed.empty()) {
    EXPECT_FALSE(std::filesystem::exists(csv));
  } else {
    EXPECT_EQ(test_support::ReadFile(csv), debugger_test::ExpectedCsv(sent, 9, 2));
  }
}

TEST_F(DebugCommandsTest, CtkParamsDownloadsAndSavesTheSet) {
  auto served = Serve(6);
  // A combo label ("20K", "SOP16"), hex without a prefix, and a single threshold, in one command.
  const auto result = Cli({"--adapter", served.address(), "--chip", "6", "ctk-params", "CTK_Rb=20K", "Chip_type=SOP16",
                           "Set_SNopen=0000ffff", "CTK_THRESHOLD[3]=40"});
  ASSERT_EQ(result.code, kSuccess) << result.err;
  EXPECT_EQ(result.out, "OK\n");
  const common::ini::PrivateProfile parameters(dir_ / "Parameters.ini");
  // "20K" and "SOP16" both store index 1.
  EXPECT_EQ(parameters.ReadInt("CTKParameters", "CTK_Rb", -1), 1);
  EXPECT_EQ(parameters.ReadInt("CTKParameters", "Chip_type", -1), 1);
  EXPECT_EQ(parameters.ReadInt("CTKParameters", "Set_SNopen", -1), 0xFFFF);
  EXPECT_EQ(parameters.ReadInt("CTKParameters", "CTK_THRESHOLD[3]", -1), 40);
  EXPECT_EQ(parameters.ReadInt("CTKParameters", "CTK_RESO", -1), 0) << "what is not named is 0, as at start";
  // Version, 0xB6, then the run a taken download starts, ended at once.
  EXPECT_EQ(HostReports(served, 5), 5U);
}

TEST_F(DebugCommandsTest, CtkParamsRefusesValuesBeforeTheAdapterIsTouched) {
  for (const auto& [assignment, message] : std::vector<std::pair<std::string, std::string>>{
           {"CTK_THRESHOLD[3]=256", std::string(texts::kThresholdRange)},
           {"CTK_Rb=25K", "CTK_Rb takes one of: 15K, 20K, 5K, 10K"},
           {"CTK_RESO", "expected NAME=VALUE, not 'CTK_RESO'"},
       }) {
    // The address would give kNoAdapter if the CLI tried to connect, so kBadInput shows the
    // assignment was rejected before any connection was made.
    const auto result = Cli({"--adapter", "tcp:127.0.0.1:1", "ctk-params", assignment});
    EXPECT_EQ(result.code, kBadInput) << assignment;
    EXPECT_EQ(Lines(result.err), std::vector<std::string>{message}) << assignment;
  }
  // --frames and --seconds together are refused even with the built-in simulator.
  EXPECT_EQ(Cli({"--adapter", "sim", "debug", "--frames", "2", "--seconds", "1"}).code, kBadInput);
}

}  // namespace
}  // namespace workstation::cli
