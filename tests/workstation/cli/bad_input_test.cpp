// orvik-cli given bad and awkward input: damaged settings, damaged and
// interrupted runs, files that cannot be used. Each case keeps the data and
// tells the truth about what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/files/utf8_path.h"
#include "common/ini/private_profile.h"
#include "common/wire/adapter_wire.h"
#include "sim/simulated_adapter.h"
#include "tests/support/peer_transport.h"
#include "tests/support/tapped_simulator.h"
#include "tests/workstation/cli/cli_fixture.h"
#include "workstation/debugger/saved_data_csv.h"

namespace workstation::cli {
namespace {

using common::files::PathFromUtf8;
using common::files::Utf8Of;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

sim::SimOptions Streaming(int chip, sim::Faults faults = {}) {
  sim::SimOptions options;
  options.chip = chip;
  options.channels = 4;
  options.faults = faults;
  options.frame_interval_us = 1000;
  return options;
}

template <typename Peer>
std::uint32_t HostReports(test_support::Served<Peer>& served, std::uint32_t expected) {
  for (int wait = 0; wait < 2000 && served.peer().HostReports() < expected; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return served.peer().HostReports();
}

nlohmann::json LastJson(const std::string& out) { return nlohmann::json::parse(Lines(out).back()); }

class BadInputTest : public CliTest {
 protected:
  std::string settings() const { return dir_.Utf8(); }
  std::string hex_ = Utf8Of(dir_.Write("fw.hex", ":03000000616263D7\n:00000001FF\n"));
};

// A stored chip no entry has reads as chip 0, with one warning line, on
// every command; nothing aborts on it.
TEST_F(BadInputTest, AStoredChipOutsideTheCatalogueReadsAsTheFirstChip) {
  struct Case {
    std::vector<std::string> command;
    int code;
  };
  const std::string vx = dir_.Utf8("made");
  const Case cases[] = {
      {{"connect"}, kSuccess},
      {{"read"}, kSuccess},
      {{"read-config"}, kSuccess},
      {{"write-config"}, kBadInput},  // ZQ3120 writes its words with `program`
      {{"trim"}, kSuccess},
      {{"power", "3v"}, kSuccess},
      {{"program", hex_}, kSuccess},
      {{"eeprom", "read"}, kBadInput},  // ZQ3120 has no EEPROM
      {{"eeprom", "write", "--set", "0=1"}, kBadInput},
      {{"erase-serial"}, kBadInput},  // nor a serial code
      {{"image", "info", hex_}, kSuccess},
      {{"vx", "create", hex_, "--out", vx}, kSuccess},
      {{"page", "show"}, kSuccess},
      {{"debug", "--frames", "2"}, kSuccess},
      {{"ctk-params"}, kSuccess},
  };
  for (const char* stored : {"99", "-1", "14"}) {
    for (const Case& c : cases) {
      dir_.Write("Parameters.ini", std::string("[InitParameters]\r\nm_ictype=") + stored + "\r\n");
      std::vector<std::string> words{"--adapter", "sim", "--settings", settings(), "--json"};
      words.insert(words.end(), c.command.begin(), c.command.end());
      const auto result = Cli(words);
      const std::string name = std::string(stored) + ": " + c.command.front();
      EXPECT_EQ(result.code, c.code) << name << '\n' << result.err;
      ASSERT_FALSE(result.err.empty()) << name;
      EXPECT_EQ(Lines(result.err).front(), "orvik-cli: " + dir_.Utf8("Parameters.ini") + " holds m_ictype=" + stored +
                                               ", which names no chip; using 0 (ZQ3120)")
          << name;
      if (c.code == kSuccess) {
        EXPECT_EQ(LastJson(result.out)["ic_type"], 0) << name;
      }
    }
  }
}

// Frames that all fail their check keep no run going: after the watchdog's
// time without a good one the run ends, as a failure showing "帧错".
TEST_F(BadInputTest, ARunWhoseFramesAllFailEndsAsAFailure) {
  sim::Faults bad_parity;
  bad_parity.bad_parity = true;
  test_support::Served served(std::make_shared<sim::SimulatedAdapter>(Streaming(5, bad_parity)));
  const auto result = Cli(
      {"--adapter", served.address(), "--chip", "5", "--answer-wait-ms", "200", "--json", "debug", "--frames", "3"});
  EXPECT_EQ(result.code, kRefused) << result.err;
  const auto report = LastJson(result.out);
  EXPECT_EQ(report["outcome"], "failed");
  EXPECT_EQ(report["frames"], 0);
  EXPECT_EQ(report["status"], "帧错");
  EXPECT_EQ(HostReports(served, 7), 7U) << "the adapter was told to pause and stop";

  for (const char* seconds : {"nan", "inf", "-1", "0"}) {
    const auto refused = Cli({"--adapter", "tcp:127.0.0.1:1", "debug", "--seconds", seconds});
    EXPECT_EQ(refused.code, kBadInput) << seconds;
    EXPECT_EQ(Lines(refused.err).front(), std::string("--seconds: expected a number above 0, not '") + seconds + "'");
  }
}

// Ctrl-C before the frames asked for came is no success.
TEST_F(BadInputTest, CtrlCBeforeTheFramesAskedForIsAnInterruption) {
  test_support::Served served(std::make_shared<sim::SimulatedAdapter>(Streaming(2)));
  CliResult result{};
  std::thread run([&] {
    result = Cli({"--adapter", served.address(), "--chip", "2", "--json", "debug", "--frames", "100000000"});
  });
  HostReports(served, 5);  // 0xB3 went out: the run streams
  std::raise(SIGINT);
  run.join();
  EXPECT_EQ(result.code, kInterrupted) << result.err;
  EXPECT_EQ(LastJson(result.out)["outcome"], "interrupted");
}

// An adapter that stops answering mid-run ends it as a time-out; what was
// recorded until then is saved, and a CSV path that cannot be written is
// refused before the adapter is touched.
TEST_F(BadInputTest, ARunTheAdapterAbandonsSavesWhatItRecorded) {
  auto tapped = std::make_shared<test_support::TappedSimulator>(Streaming(5));
  std::atomic<int> fragments{0};
  tapped->set_tamper([&](const common::hid::Report&, common::hid::Report& answer) {
    return answer[1] != common::wire::CMD_DEBUG_RESUME || ++fragments <= 40;
  });
  test_support::Served served(tapped);
  const auto csv = dir_ / "abandoned.csv";
  const auto result =
      Cli({"--adapter", served.address(), "--chip", "5", "--answer-wait-ms", "200", "debug", "--csv", Utf8Of(csv)});
  EXPECT_EQ(result.code, kNoAdapter) << result.err;
  const auto printed = Lines(result.out).size();
  ASSERT_GT(printed, 0U);
  const std::string saved = test_support::ReadFile(csv);
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), static_cast<std::ptrdiff_t>(printed + 2))
      << "every frame printed is saved";

  const auto unwritable = Cli({"--adapter", "tcp:127.0.0.1:1", "debug", "--csv", Utf8Of(dir_ / "absent" / "x.csv")});
  EXPECT_EQ(unwritable.code, kBadInput);
  EXPECT_EQ(Lines(unwritable.err), std::vector<std::string>{"--csv: no folder " + dir_.Utf8("absent")});
}

// Runs saving into one folder in the same second keep each other's files.
TEST_F(BadInputTest, RunsSavingIntoAFolderInTheSameSecondKeepEachOthersFiles) {
  const auto folder = dir_ / "runs";
  std::filesystem::create_directory(folder);
  // Every name the runs could take in the next seconds is taken already.
  const auto now = std::chrono::system_clock::now();
  std::vector<std::filesystem::path> earlier;
  for (int second = -1; second <= 30; ++second) {
    const auto name = debugger::SavedDataFileName(now + std::chrono::seconds(second));
    earlier.push_back(dir_.Write("runs/" + name, "earlier run"));
  }
  test_support::Served served(std::make_shared<sim::SimulatedAdapter>(Streaming(5)));
  std::set<std::filesystem::path> saved;
  for (int run = 0; run < 2; ++run) {
    const auto result = Cli(
        {"--adapter", served.address(), "--chip", "5", "--json", "debug", "--frames", "2", "--csv", Utf8Of(folder)});
    ASSERT_EQ(result.code, kSuccess) << result.err;
    const auto file = PathFromUtf8(LastJson(result.out)["csv"].get<std::string>());
    EXPECT_NE(Utf8Of(file.stem()).find("-SaveData_"), std::string::npos) << file << ": a suffix after the name";
    const std::string text = test_support::ReadFile(file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "two headers, two records";
    saved.insert(file);
  }
  EXPECT_EQ(saved.size(), 2U) << "two runs, two files";
  for (const auto& path : earlier) EXPECT_EQ(test_support::ReadFile(path), "earlier run") << path;
}

// Messages that tell the truth about a file or a value, and help without
// CLI11's artefacts.
TEST_F(BadInputTest, RefusalsSayWhatIsWrongOnce) {
  struct Case {
    std::vector<std::string> command;
    std::vector<std::string> err;
  };
  const std::string missing = dir_.Utf8("missing.hex");
  const std::string blank = Utf8Of(dir_.Write("blank.bin", std::string(64, '\xFF')));
  const Case cases[] = {
      {{"image", "info", missing}, {"文件打开错误！"}},
      {{"image", "info", blank}, {"文件中没有程序数据!"}},
      {{"vx", "info", hex_}, {hex_ + ": not a production file (.vx, .nvx, .mvx)"}},
      {{"debug", "--frames", "0"},
       {"--frames: expected a number above 0, not '0'", "Run with --help for more information."}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"--settings", settings(), "--chip", "12"};
    words.insert(words.end(), c.command.begin(), c.command.end());
    const auto result = Cli(words);
    EXPECT_EQ(result.code, kBadInput) << c.command.front();
    EXPECT_EQ(Lines(result.err), c.err) << c.command.front();
  }
  const auto vx = Cli({"--settings", settings(), "--chip", "12", "--json", "vx", "info", hex_});
  EXPECT_EQ(LastJson(vx.out)["loaded"], false);

  // The first edit field of the ZQ3101 configuration page, whichever it is.
  dir_.Write("Parameters.ini", "[InitParameters]\r\nm_ictype=1\r\n");
  const auto page = LastJson(Cli({"--settings", settings(), "--chip", "1", "--json", "page", "show"}).out);
  std::string edit;
  for (const auto& control : page["controls"]) {
    if (control["kind"] == "edit" && control["enabled"] == true) edit = std::to_string(control["id"].get<int>());
  }
  ASSERT_FALSE(edit.empty());
  const auto before = test_support::ReadFile(dir_ / "Parameters.ini");
  const auto refused = Cli({"--settings", settings(), "--chip", "1", "page", "set", edit + "=zz"});
  EXPECT_EQ(refused.code, kBadInput);
  EXPECT_EQ(Lines(refused.err), std::vector<std::string>{edit + ": 'zz' is not a hexadecimal number (nothing saved)"});
  EXPECT_EQ(test_support::ReadFile(dir_ / "Parameters.ini"), before);

  const auto help = Cli({"--help"});
  EXPECT_EQ(help.out.find("ENUM"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("->"), std::string::npos) << help.out;
}

// Ctrl-C while the chip is being programmed says what state it is left in
// and how to recover.
TEST_F(BadInputTest, AnInterruptedProgramSaysTheChipIsPartlyWritten) {
  auto tapped = std::make_shared<test_support::TappedSimulator>(Streaming(0));
  std::promise<void> waiting;
  std::atomic<int> answers{0};
  tapped->set_tamper([&](const common::hid::Report&, common::hid::Report&) {
    const int answer = ++answers;
    if (answer == 6) waiting.set_value();  // the chain now waits for an answer that does not come
    return answer < 6;
  });
  test_support::Served served(tapped);
  CliResult result{};
  std::thread run([&] { result = Cli({"--adapter", served.address(), "--chip", "0", "--json", "program", hex_}); });
  ASSERT_EQ(waiting.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  std::raise(SIGINT);
  run.join();
  ASSERT_EQ(result.code, kInterrupted) << result.out << result.err;
  EXPECT_EQ(LastJson(result.out)["outcome"], "interrupted");
  EXPECT_EQ(Lines(result.err).back(),
            "orvik-cli: interrupted: the chip may now be partly erased or written; run program again to write it "
            "whole");
}

}  // namespace
}  // namespace workstation::cli
