// gang program: several simulated adapters served on loopback ports (each
// with its own chip and faults) or in process, programmed at once.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/files/utf8_path.h"
#include "sim/simulated_adapter.h"
#include "tests/support/csv_records.h"
#include "tests/support/peer_transport.h"
#include "tests/workstation/cli/cli_fixture.h"

namespace workstation::cli {
namespace {

using common::files::Utf8Of;
using Served = test_support::Served<sim::SimulatedAdapter>;

constexpr int kChip = 3;  // ZQ3150: a CFG0 stage and a 16,320-byte limit
// Three thousand bytes stay well under the chip's limit but span enough data reports that an
// unplug after report 20 lands in the middle of the write.
constexpr std::size_t kImageBytes = 3000;

// The log's columns, as a spreadsheet user reads them off the header.
enum Column { kTime, kAdapter, kIcType, kChipLabel, kImage, kChecksum, kConfig, kOutcome, kFailure, kElapsed };

// One served simulated adapter per entry of faults, all simulating kChip; index i of adapters is
// the i-th faults entry and the i-th address in list().
struct Line {
  // Held through unique_ptr so that growing the vector never moves a Served that is already
  // listening; each server lives as long as its Line.
  std::vector<std::unique_ptr<Served>> adapters;

  explicit Line(const std::vector<sim::Faults>& faults) {
    for (const sim::Faults& one : faults) {
      sim::SimOptions options;
      options.chip = kChip;
      options.faults = one;
      adapters.push_back(std::make_unique<Served>(std::make_shared<sim::SimulatedAdapter>(options)));
    }
  }
  std::string list() const {
    std::string text;
    // A comma goes only before the second and later addresses, giving "a,b,c", the form --adapters
    // takes, in the order the adapters were built.
    for (const auto& adapter : adapters) text += (text.empty() ? "" : ",") + adapter->address();
    return text;
  }
};

class GangCommandTest : public CliTest {
 protected:
  GangCommandTest() {
    // A fixed seed gives the same image on every run, so a failure repeats exactly.
    std::mt19937 random(7);
    image_bytes_.resize(kImageBytes);
    // random() % 0xFF yields 0 to 254, never 0xFF, so all 3000 bytes survive the trim and
    // Programmed can compare every one of them.
    for (auto& byte : image_bytes_) byte = static_cast<char>(random() % 0xFF);  // no trailing 0xFF to trim
    image_ = Utf8Of(dir_.Write("fw.bin", image_bytes_));
  }

  // Builds argv itself instead of calling Cli so that a typed-input stream can reach Run; in stays
  // null when a case types nothing. The fixed prefix always selects kChip, --json and gang program
  // of image_, with the case's options appended after it.
  CliResult Gang(const std::vector<std::string>& extra, std::istream* in = nullptr) {
    std::vector<std::string> words{"--chip", std::to_string(kChip), "--json", "gang", "program", image_};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<const char*> argv{"orvik-cli"};
    // argv holds pointers into words, which outlives the Run call below.
    for (const auto& word : words) argv.push_back(word.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = workstation::cli::Run(static_cast<int>(argv.size()), argv.data(), out, err, in);
    return {code, out.str(), err.str()};
  }

  // Each adapter's ends of rounds, in order, from the --json lines.
  static std::map<std::string, std::vector<nlohmann::json>> Ends(const std::string& out) {
    std::map<std::string, std::vector<nlohmann::json>> ends;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      const auto event = nlohmann::json::parse(line);
      if (event.contains("adapter") && event.contains("failure")) ends[event["adapter"]].push_back(event);
    }
    return ends;
  }
  // The summary is the last line printed, whatever came before it.
  static nlohmann::json Summary(const std::string& out) {
    std::istringstream lines(out);
    std::string last;
    for (std::string line; std::getline(lines, line);) last = line;
    return nlohmann::json::parse(last);
  }

  // The log's records by adapter (the header row left out).
  std::map<std::string, std::vector<std::vector<std::string>>> LogRecords() const {
    const auto rows = test_support::ParseCsv(test_support::ReadFile(dir_ / "line.csv"));
    // EXPECT rather than ASSERT because the function returns a value; a torn or empty log yields
    // an empty map, which the callers' size checks then catch.
    EXPECT_TRUE(rows) << "a torn log";
    std::map<std::string, std::vector<std::vector<std::string>>> records;
    if (!rows || rows->empty()) return records;
    // Checks that the header's outcome column sits where Column says it does, so every index taken
    // from the enum reads the intended field.
    EXPECT_EQ(rows->front()[kOutcome], "outcome");
    for (std::size_t i = 1; i < rows->size(); ++i) records[(*rows)[i][kAdapter]].push_back((*rows)[i]);
    return records;
  }

  bool Programmed(Served& adapter) const {
    // Only the first image_bytes_.size() bytes of flash are compared; whatever lies beyond the
    // image is not examined.
    const auto flash = adapter.peer().Flash();
    return std::equal(image_bytes_.begin(), image_bytes_.end(), flash.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
  }

  std::string image_bytes_;
  std::string image_;
  std::string log_ = dir_.Utf8("line.csv");
};

TEST_F(GangCommandTest, AFailingAdapterFailsAloneAndEveryWriteIsLogged) {
  sim::Faults refuse_flash;
  refuse_flash.refuse_flash = true;
  // Four adapters with only the third refusing its flash write, so one failure must not stop or
  // spoil the other three.
  Line line({{}, {}, refuse_flash, {}});
  const auto result = Gang({"--adapters", line.list(), "--log", log_});
  // The overall code reports the refusal even though three adapters succeeded.
  EXPECT_EQ(result.code, kRefused) << result.out << result.err;

  const auto ends = Ends(result.out);
  const auto records = LogRecords();
  ASSERT_EQ(records.size(), 4U);
  for (std::size_t i = 0; i < line.adapters.size(); ++i) {
    const std::string name = line.adapters[i]->address();
    const bool faulty = i == 2;
    ASSERT_EQ(ends.at(name).size(), 1U) << name;
    const auto& end = ends.at(name).front();
    EXPECT_EQ(end["state"], faulty ? "failed" : "succeeded") << name;
    EXPECT_EQ(end["failure"], faulty ? "编程器:写flash crc出错!" : "") << name;
    EXPECT_EQ(Programmed(*line.adapters[i]), !faulty) << name;

    ASSERT_EQ(records.at(name).size(), 1U) << name;
    const auto& record = records.at(name).front();
    EXPECT_EQ(record[kOutcome], faulty ? "failed" : "succeeded") << name;
    EXPECT_EQ(record[kFailure], faulty ? "编程器:写flash crc出错!" : "") << name;
    EXPECT_EQ(record[kChipLabel], "ZQ3150");
    EXPECT_EQ(record[kImage], "fw.bin");
    // The configuration stage sent CFG0 as the chip's page gives it: what the simulated chip holds.
    EXPECT_EQ(record[kConfig], fmt::format("{:02X}", line.adapters[i]->peer().ConfigWords()[0])) << name;
  }
  const auto summary = Summary(result.out);
  // One gang program without --repeat is a single round.
  EXPECT_EQ(summary["exit_code"], kRefused);
  EXPECT_EQ(summary["rounds"], 1);
}

TEST_F(GangCommandTest, AnAdapterRemovedMidWriteIsLostAndTheOthersFinish) {
  sim::Faults unplugged;
  unplugged.disconnect_after = 20;  // the version query, six steps of the chain, then 13 data reports
  Line line({{}, unplugged, {}});
  // The removed adapter's silence costs five of these; the others must never
  // come near one, however slow the machine.
  const auto result = Gang({"--adapters", line.list(), "--log", log_, "--answer-wait-ms", "1000"});
  // Losing one adapter makes the whole command report kNoAdapter, while the other two still finish
  // and are programmed.
  EXPECT_EQ(result.code, kNoAdapter) << result.out << result.err;
  const auto ends = Ends(result.out);
  const auto records = LogRecords();
  for (std::size_t i = 0; i < line.adapters.size(); ++i) {
    const std::string name = line.adapters[i]->address();
    const bool removed = i == 1;
    EXPECT_EQ(ends.at(name).front()["state"], removed ? "lost" : "succeeded") << name;
    EXPECT_EQ(Programmed(*line.adapters[i]), !removed) << name;
    ASSERT_EQ(records.at(name).size(), 1U) << name;
    // The removed adapter's end event says "lost" but its log record says "timed-out": the two
    // outputs name the same end differently.
    EXPECT_EQ(records.at(name).front()[kOutcome], removed ? "timed-out" : "succeeded") << name;
  }
  EXPECT_EQ(records.at(line.adapters[1]->address()).front()[kFailure], "等待数据超时!");
}

// Rounds end at q (or the end of the input) after Enter started each, or
// after a number of them with a pause between; a failing adapter fails every
// round without stopping the others.
TEST_F(GangCommandTest, RepeatCountsPassesAndFailuresPerAdapter) {
  sim::Faults corrupt;
  // Corrupts a read at offset 100, so the second adapter fails its check in every round with the
  // message tested below.
  corrupt.corrupt_read_at = 100;
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string typed;
  };
  // Each case expects three rounds; with two Enters that means one round runs before the first
  // Enter is read, and q or the end of input stops further rounds.
  const Case cases[] = {
      {"Enter twice, then q", {"--repeat"}, "\n\nq\n"},
      {"Enter twice, then the input ends", {"--repeat"}, "\n\n"},
      {"three rounds without a pause", {"--repeat", "--pause-ms", "0", "--rounds", "3"}, ""},
  };
  for (const Case& c : cases) {
    // A fresh Line per case, so no flash contents or report counts carry over from the previous
    // case.
    Line line({{}, corrupt});
    std::istringstream typed(c.typed);
    std::vector<std::string> options{"--adapters", line.list()};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const auto result = Gang(options, &typed);
    EXPECT_EQ(result.code, kRefused) << c.name << '\n' << result.out << result.err;
    const auto summary = Summary(result.out);
    // Failures in every round of the second adapter never cut the number of rounds short.
    EXPECT_EQ(summary["rounds"], 3) << c.name;
    const auto& adapters = summary["adapters"];
    ASSERT_EQ(adapters.size(), 2U) << c.name;
    EXPECT_EQ(adapters[0]["passes"], 3) << c.name;
    EXPECT_EQ(adapters[0]["failures"], 0) << c.name;
    EXPECT_EQ(adapters[1]["passes"], 0) << c.name;
    EXPECT_EQ(adapters[1]["failures"], 3) << c.name;
    const auto ends = Ends(result.out);
    ASSERT_EQ(ends.at(line.adapters[1]->address()).size(), 3U) << c.name;
    EXPECT_EQ(ends.at(line.adapters[1]->address()).back()["failure"], "编程器:读FLASH CHECK出错，请重新连接烧录！")
        << c.name;
  }
}

TEST_F(GangCommandTest, InProcessAdaptersStandForALine) {
  // sim:4 stands for four in-process adapters named sim:0 to sim:3; the .jsonl log takes one JSON
  // record per line, one per adapter.
  const auto result = Gang({"--adapter", "sim:4", "--log", dir_.Utf8("line.jsonl")});
  EXPECT_EQ(result.code, kSuccess) << result.out << result.err;
  const auto ends = Ends(result.out);
  EXPECT_EQ(ends.size(), 4U);
  for (const char* name : {"sim:0", "sim:1", "sim:2", "sim:3"}) {
    EXPECT_EQ(ends.at(name).front()["state"], "succeeded") << name;
  }
  std::istringstream log(test_support::ReadFile(dir_ / "line.jsonl"));
  int records = 0;
  // records is counted in the loop's step, so it ends equal to the number of lines read.
  for (std::string record; std::getline(log, record); ++records) {
    EXPECT_EQ(nlohmann::json::parse(record)["outcome"], "succeeded");
  }
  EXPECT_EQ(records, 4);

  // --adapters picks sim:1 and sim:3 out of the four, so only those two run.
  const auto two = Gang({"--adapter", "sim:4", "--adapters", "sim:1,sim:3"});
  EXPECT_EQ(two.code, kSuccess) << two.err;
  EXPECT_EQ(Ends(two.out).size(), 2U);
}

TEST_F(GangCommandTest, WhatCannotRunIsRefusedBeforeAnyChipIsTouched) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int code;
  };
  // sim:7 lies outside the two adapters sim:2 provides, so the list names one that is not there.
  const Case cases[] = {
      {"an adapter named twice", {"--adapter", "sim:2", "--adapters", "sim:1,sim:1"}, kBadInput},
      {"a log of no known format", {"--adapter", "sim:2", "--log", dir_.Utf8("line.txt")}, kBadInput},
      {"no adapter at all", {"--adapter", "tcp:127.0.0.1:1"}, kNoAdapter},
      {"a listed adapter that is not there", {"--adapter", "sim:2", "--adapters", "sim:0,sim:7"}, kNoAdapter},
  };
  for (const Case& c : cases) {
    const auto result = Gang(c.options);
    EXPECT_EQ(result.code, c.code) << c.name << '\n' << result.out << result.err;
    // Checked for every case, not just the one naming line.txt, so no refused command leaves that
    // log behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "line.txt")) << c.name;
  }
}

}  // namespace
}  // namespace workstation::cli
