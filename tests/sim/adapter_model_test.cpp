// The adapter's answers byte by byte, where the workstation reads them: the
// fixed answers, the configuration read-back of every chip type, the
// configuration, CFG0 and trim writes with their bytes in the order the host
// sends them, and the erases with the checks a chip makes.
#include "sim/adapter_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/wire/adapter_wire.h"
#include "sim/crc8.h"
#include "tests/sim/host_reports.h"

namespace sim {
namespace {

using common::hid::Report;
namespace wire = common::wire;

constexpr std::uint8_t kPassword = 0xA5;  // the main password a fresh chip of type 10..13 carries

Faults FaultsFrom(std::string_view list) {
  std::string error;
  const auto faults = ParseFaults(list, error);
  EXPECT_TRUE(faults) << error;
  return faults.value_or(Faults{});
}

std::optional<Report> Send(AdapterModel& adapter, const Report& report) {
  std::vector<Report> answers;
  adapter.Handle(report, answers);
  EXPECT_LE(answers.size(), 1U);
  if (answers.empty()) return std::nullopt;
  return answers.front();
}

// Every operation announces the chip with CMD_READY before it talks to it.
Report Ask(AdapterModel& adapter, int announced, const Report& command) {
  Send(adapter, HostReport(wire::CMD_READY, {static_cast<std::uint8_t>(announced)}));
  const auto answer = Send(adapter, command);
  EXPECT_TRUE(answer) << "command 0x" << std::hex << int{command[1]};
  return answer.value_or(Report{});
}

std::vector<std::uint8_t> Bytes(const Report& answer, std::size_t first, std::size_t count) {
  return {answer.begin() + static_cast<std::ptrdiff_t>(first),
          answer.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// A write transfer as the host runs it: header, then 64-byte data reports.
void WriteImage(AdapterModel& adapter, std::uint8_t code, const std::vector<std::uint8_t>& image) {
  ASSERT_TRUE(Send(adapter, HostReport(code, {High(image.size()), Low(image.size())})));
  for (std::size_t done = 0; done < image.size(); done += 64) {
    const std::size_t piece = std::min<std::size_t>(64, image.size() - done);
    ASSERT_TRUE(Send(adapter, DataReport(std::span(image).subspan(done, piece))));
  }
}

// The answers a fault changes, beside the answers without it; the numbers
// are the protocol's, not the shared header's.
TEST(AdapterAnswers, VersionIsTheFirmwareTheWorkstationExpectsUnlessFaulted) {
  const std::vector<std::uint8_t> expected{'V', 1, 0, 1, 1, 'a'};
  const Report command = HostReport(0x7F, {0xCD, 0xCD, 0xCD});
  AdapterModel adapter(3, {});
  const Report answer = *Send(adapter, command);
  EXPECT_EQ(answer[1], 0x7F);
  EXPECT_EQ(Bytes(answer, 2, 6), expected);

  AdapterModel outdated(3, FaultsFrom("bad-version"));
  const Report other = *Send(outdated, command);
  EXPECT_EQ(other[1], 0x7F);
  EXPECT_NE(Bytes(other, 2, 6), expected);
}

TEST(AdapterAnswers, StatusBytesWithAndWithoutFaults) {
  struct Case {
    std::string_view faults;
    std::uint8_t code;
    std::uint8_t success;  // R[2] when the command succeeds
    bool succeeds;
  };
  for (const auto& [faults, code, success, succeeds] : {
           Case{"", 0x81, 0x87, true},
           Case{"prog-fail", 0x81, 0x87, false},
           // R[2] = 0x87 would say the target is still in programming mode.
           Case{"", 0x87, 0x87, false},
           Case{"", 0x8A, 0xAA, true},
           Case{"", 0x8B, 0xAA, true},
           Case{"", 0x8C, 0xAA, true},
           Case{"power-fail", 0x8A, 0xAA, false},
           Case{"power-fail", 0x8B, 0xAA, false},
           Case{"power-fail", 0x8C, 0xAA, true},
           Case{"", 0x88, 1, true},
           Case{"", 0x91, 2, true},
       }) {
    AdapterModel adapter(11, FaultsFrom(faults));
    const Report answer = Ask(adapter, 11, HostReport(code));
    EXPECT_EQ(answer[1], code);
    EXPECT_EQ(answer[2] == success, succeeds) << "command 0x" << std::hex << int{code} << " faults " << faults;
  }
}

TEST(AdapterAnswers, CodesOutsideTheCommandSetGetNoAnswer) {
  AdapterModel adapter(3, {});
  // The debug commands belong to the touch streamer, 0xE0.. to the bootloader.
  for (const std::uint8_t code : {0x00, 0x7E, 0x92, 0xB0, 0xB3, 0xE0, 0xFF}) {
    EXPECT_FALSE(Send(adapter, HostReport(code))) << "code 0x" << std::hex << int{code};
  }
  EXPECT_EQ(Send(adapter, HostReport(wire::CMD_READY, {3}))->at(1), wire::CMD_READY);
}

// What a fresh chip of each type reads back: the result byte in the family's
// place, and the bytes the workstation's checks look at.
struct ReadBackCase {
  int IC_type;
  std::size_t result_at;
  std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
};

const std::vector<ReadBackCase>& ReadBackCases() {
  static const std::vector<ReadBackCase> cases = {
      {0, 19, {{3, 0x87}, {5, Crc8(0x87)}}},
      {1, 19, {}},
      {2, 19, {}},
      {3, 19, {{7, 0x00}}},  // word 5 bit 1 clear
      {4, 19, {{7, 0x02}}},  // word 5 bit 1 set
      {5, 19, {{7, 0x00}}},  // word 5 bit 0 clear
      {6, 19, {{7, 0x00}}},
      {7, 19, {{7, 0x01}}},                                  // word 5 bit 0 set
      {8, 27, {{3, 0x01}, {4, 0xFE}, {24, 0xF7}, {25, 8}}},  // word 1 bit 0 set, its inverse; ICTYPE
      {9, 27, {{3, 0x00}, {4, 0xFF}, {24, 0xF6}, {25, 9}}},
      // Word 8 bit 1 (EEPROM on) and its inverse, CRC8, the password (word
      // 10), size code 0 (word 11), IC_TYPE and its inverse.
      {10, 47, {{16, 0x02}, {17, 0xFD}, {33, Crc8(0x02)}, {39, kPassword}, {40, 0x00}, {44, 0xF5}, {45, 10}}},
      {11, 47, {{16, 0x02}, {39, kPassword}, {44, 0xF4}, {45, 11}}},
      {12, 47, {{16, 0x02}, {39, kPassword}, {44, 0xF3}, {45, 12}}},
      {13, 54, {{22, 0x01}, {23, 0xFE}, {53, kPassword}}},  // word 11 bit 0 (EEPROM on), word 30
  };
  return cases;
}

TEST(ConfigReadBack, EveryChipPassesTheChecksForItsOwnType) {
  for (const auto& [type, result_at, bytes] : ReadBackCases()) {
    AdapterModel adapter(type, {});
    const Report answer = Ask(adapter, type, HostReport(wire::CMD_READ_CONFIG));
    EXPECT_EQ(answer[1], wire::CMD_READ_CONFIG);
    EXPECT_EQ(answer[result_at], 1) << "IC_type " << type;
    for (const auto& [at, value] : bytes) EXPECT_EQ(answer[at], value) << "IC_type " << type << " R[" << at << "]";
  }
}

TEST(ConfigReadBack, BadConfigFaultSpoilsTheResultOfEveryFamily) {
  for (const auto& [type, result_at, bytes] : ReadBackCases()) {
    AdapterModel adapter(type, FaultsFrom("bad-config"));
    EXPECT_NE(Ask(adapter, type, HostReport(wire::CMD_READ_CONFIG))[result_at], 1) << "IC_type " << type;
  }
}

TEST(ConfigReadBack, ChipOfAnotherTypeBehindTheAdapter) {
  struct Case {
    int announced, chip;
    std::size_t result_at;
    std::uint8_t result;
  };
  for (const auto& [announced, chip, result_at, result] : {
           Case{8, 9, 27, 3},
           Case{9, 8, 27, 3},
           Case{10, 12, 47, 3},
           Case{13, 11, 54, 3},
           // Families that cannot read their type back answer as usual; the
           // variant bit is the chip's own.
           Case{4, 3, 19, 1},
       }) {
    AdapterModel adapter(chip, {});
    EXPECT_EQ(Ask(adapter, announced, HostReport(wire::CMD_READ_CONFIG))[result_at], result)
        << "announced " << announced << ", chip " << chip;
  }
  AdapterModel chip3(3, {});
  EXPECT_EQ(Ask(chip3, 4, HostReport(wire::CMD_READ_CONFIG))[7] & 0x02, 0);
}

TEST(ConfigReadBack, TypeTheAdapterDoesNotKnowKeepsTheLastAnnouncement) {
  AdapterModel adapter(8, {});
  Send(adapter, HostReport(wire::CMD_READY, {8}));
  EXPECT_EQ(Ask(adapter, 14, HostReport(wire::CMD_READ_CONFIG))[27], 1);
}

// The configuration words a configuration-word write sends: the plain words
// first, then each paired word followed by its complement.
std::vector<std::uint8_t> ConfigBytes(std::size_t plain, std::size_t paired) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < plain; ++i) bytes.push_back(static_cast<std::uint8_t>(0x10 + i));
  for (std::size_t i = 0; i < paired; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(0x40 + i));
    bytes.push_back(static_cast<std::uint8_t>(~(0x40 + i)));
  }
  return bytes;
}

Report WithParameters(std::uint8_t code, const std::vector<std::uint8_t>& bytes) {
  Report report = HostReport(code);
  std::copy(bytes.begin(), bytes.end(), report.begin() + 2);
  return report;
}

TEST(ConfigWrite, AnswerShowsTheWordsAsTheHostSentThem) {
  struct Case {
    int IC_type;
    std::size_t plain, paired;  // words sent as they are, words sent with complements
    std::size_t echo_at;        // the first read-back byte
    std::size_t echo_from;      // the first byte sent that the answer shows (word 0 is not shown)
    std::size_t result_at;
  };
  for (const auto& [type, plain, paired, echo_at, echo_from, result_at] : {
           Case{0, 3, 0, 12, 0, 26},
           Case{1, 7, 0, 13, 1, 26},
           Case{2, 9, 0, 13, 1, 26},
           Case{4, 10, 0, 13, 1, 26},
           Case{7, 9, 0, 13, 1, 26},
           Case{8, 1, 7, 22, 1, 50},
           Case{11, 0, 11, 26, 0, 62},
           Case{13, 0, 25, 2, 0, 62},
       }) {
    AdapterModel adapter(type, {});
    const std::vector<std::uint8_t> sent = ConfigBytes(plain, paired);
    const Report answer = Ask(adapter, type, WithParameters(wire::CMD_WRITE_CONFIG, sent));
    EXPECT_EQ(answer[1], wire::CMD_WRITE_CONFIG);
    EXPECT_EQ(Bytes(answer, echo_at, sent.size() - echo_from), std::vector(sent.begin() + echo_from, sent.end()))
        << "IC_type " << type;
    EXPECT_EQ(answer[result_at], 1) << "IC_type " << type;
  }
}

TEST(ConfigWrite, NineWordChipsLeaveWordNineAlone) {
  AdapterModel adapter(5, {});
  Report command = WithParameters(wire::CMD_WRITE_CONFIG, ConfigBytes(9, 0));
  command[11] = 0x77;  // left over from an earlier report; not a word for IC_type 5
  EXPECT_EQ(Ask(adapter, 5, command)[21], 0x00);
}

TEST(ConfigWrite, ComplementThatDoesNotMatchIsReportedOnWriteAndRead) {
  struct Case {
    int IC_type;
    std::size_t plain, paired, write_result_at, read_result_at;
  };
  for (const auto& [type, plain, paired, write_result_at, read_result_at] :
       {Case{8, 1, 7, 50, 27}, Case{12, 0, 11, 62, 47}, Case{13, 0, 25, 62, 54}}) {
    AdapterModel adapter(type, {});
    std::vector<std::uint8_t> sent = ConfigBytes(plain, paired);
    sent.back() ^= 0x10;  // the last word's complement
    EXPECT_EQ(Ask(adapter, type, WithParameters(wire::CMD_WRITE_CONFIG, sent))[write_result_at], 0)
        << "IC_type " << type;
    EXPECT_EQ(Ask(adapter, type, HostReport(wire::CMD_READ_CONFIG))[read_result_at], 0) << "IC_type " << type;
  }
}

TEST(ConfigWrite, ChipOfAnotherTypeKeepsItsWords) {
  AdapterModel adapter(8, {});
  const Report answer = Ask(adapter, 9, WithParameters(wire::CMD_WRITE_CONFIG, ConfigBytes(1, 7)));
  EXPECT_EQ(answer[50], 3);
  const Report read = Ask(adapter, 8, HostReport(wire::CMD_READ_CONFIG));
  EXPECT_EQ(read[27], 1);
  EXPECT_EQ(read[3], 0x01) << "word 1 as delivered";
}

TEST(ConfigWrite, Cfg0AnswerAndLaterReadBack) {
  struct Case {
    int IC_type;
    std::vector<std::uint8_t> sent;  // CFG0, then CFG10 and CFG11, or CFG30
    std::size_t echo_at;
    std::optional<std::size_t> crc_at, result_at;
    std::size_t read_at;  // where CMD_READ_CONFIG shows the same words
  };
  for (const auto& [type, sent, echo_at, crc_at, result_at, read_at] : {
           Case{3, {0x5C}, 3, std::nullopt, std::nullopt, 2},
           Case{9, {0x5D}, 3, std::nullopt, std::nullopt, 2},
           Case{11, {0x11, 0x22, 0x33}, 7, 12, 17, 38},
           Case{13, {0x44, 0x55}, 7, 12, 17, 52},
       }) {
    AdapterModel adapter(type, {});
    const Report answer = Ask(adapter, type, WithParameters(wire::CMD_WRITE_CFG0, sent));
    EXPECT_EQ(answer[1], wire::CMD_WRITE_CFG0);
    EXPECT_EQ(Bytes(answer, echo_at, sent.size()), sent) << "IC_type " << type;
    for (std::size_t i = 0; crc_at && i < sent.size(); ++i) EXPECT_EQ(answer[*crc_at + i], Crc8(sent[i]));
    if (result_at) {
      EXPECT_EQ(answer[*result_at], 1) << "IC_type " << type;
    }
    EXPECT_EQ(Bytes(Ask(adapter, type, HostReport(wire::CMD_READ_CONFIG)), read_at, sent.size()), sent)
        << "IC_type " << type;
  }
}

TEST(TrimWrite, AnswerShowsTheTrimBytesAndTheResult) {
  struct Case {
    int IC_type;
    std::size_t sent, read_back_at, read_back_count;
    std::optional<std::size_t> result_at;
  };
  for (const auto& [type, sent, read_back_at, read_back_count, result_at] : {
           Case{0, 3, 7, 3, std::nullopt}, Case{1, 4, 7, 4, std::nullopt}, Case{6, 5, 7, 5, std::nullopt},
           Case{5, 5, 7, 5, 16}, Case{9, 8, 10, 8, 18}, Case{12, 11, 13, 11, 24},
           Case{13, 38, 21, 19, 40},  // 19 values and their flags; the answer shows the values
       }) {
    std::vector<std::uint8_t> trim(sent);
    for (std::size_t i = 0; i < sent; ++i) trim[i] = static_cast<std::uint8_t>(0x60 + i);
    AdapterModel adapter(type, {});
    const Report answer = Ask(adapter, type, WithParameters(wire::CMD_WRITE_TRIM, trim));
    EXPECT_EQ(answer[1], wire::CMD_WRITE_TRIM);
    EXPECT_EQ(Bytes(answer, read_back_at, read_back_count), std::vector(trim.begin(), trim.begin() + read_back_count))
        << "IC_type " << type;
    if (result_at) {
      EXPECT_EQ(answer[*result_at], 1) << "IC_type " << type;
    }
  }
}

TEST(Erase, MainBlockNeedsThePasswordWhereTheChipHasOne) {
  struct Case {
    int IC_type;
    std::uint8_t sent;
    bool erased;
  };
  for (const auto& [type, sent, erased] : {Case{11, kPassword, true}, Case{11, 0x00, false}, Case{13, kPassword, true},
                                           Case{13, 0x5A, false}, Case{3, 0x00, true}}) {
    AdapterModel adapter(type, {});
    WriteImage(adapter, wire::CMD_WRITE_FLASH, {0x12});
    const Report answer = Ask(adapter, type, HostReport(wire::CMD_ERASE_MAIN, {sent}));
    EXPECT_EQ(answer[2], erased ? 1 : 0) << "IC_type " << type;
    EXPECT_EQ(adapter.chip().flash[0], erased ? 0xFF : 0x12) << "IC_type " << type;
  }
}

TEST(Erase, EepromOfTheSizeTheChipIsConfiguredFor) {
  struct Case {
    int IC_type;
    std::optional<std::uint8_t> word11;  // written with CFG0 before the erase
    std::uint8_t size_code;              // sent with the erase
    bool done;
    std::size_t erased;
  };
  for (const auto& [type, word11, size_code, done, erased] : {
           Case{7, std::nullopt, 0, true, 2048},
           Case{13, std::nullopt, 0, true, 1024},
           Case{11, std::nullopt, 0, true, 1024},
           Case{11, std::nullopt, 3, false, 0},
           Case{11, 0x23, 3, true, 4096},  // size code in bits 0..4 of word 11
           Case{2, std::nullopt, 0, false, 0},
       }) {
    AdapterModel adapter(type, {});
    WriteImage(adapter, wire::CMD_WRITE_EEPROM, std::vector<std::uint8_t>(8192, 0x3C));
    if (word11) Ask(adapter, type, HostReport(wire::CMD_WRITE_CFG0, {0x00, kPassword, *word11}));
    const Report answer = Ask(adapter, type, HostReport(wire::CMD_ERASE_EEPROM, {size_code}));
    EXPECT_EQ(answer[2], done ? 1 : 0) << "IC_type " << type;
    const auto& eeprom = adapter.chip().eeprom;
    const auto end_of_erase = eeprom.begin() + static_cast<std::ptrdiff_t>(erased);
    EXPECT_TRUE(std::all_of(eeprom.begin(), end_of_erase, [](std::uint8_t b) { return b == 0xFF; }))
        << "IC_type " << type;
    EXPECT_TRUE(std::all_of(end_of_erase, eeprom.begin() + 8192, [](std::uint8_t b) { return b == 0x3C; }))
        << "IC_type " << type;
  }
}

TEST(Erase, InformationBlockHoldsTheWordsTheFamilyWrites) {
  AdapterModel chip8(8, {});
  Send(chip8, HostReport(wire::CMD_ERASE_INFO));
  const Report erased = Ask(chip8, 8, HostReport(wire::CMD_READ_CONFIG));
  EXPECT_EQ(Bytes(erased, 2, 15), std::vector<std::uint8_t>(15, 0xFF)) << "words 0..7 and their inverses";
  EXPECT_EQ(erased[27], 0) << "an erased inverse is no complement";
  EXPECT_EQ(erased[25], 8) << "the chip type is not configuration";

  AdapterModel nine_words(5, {});
  Ask(nine_words, 5, HostReport(wire::CMD_ERASE_INFO));
  const Report read = Ask(nine_words, 5, HostReport(wire::CMD_READ_CONFIG));
  EXPECT_EQ(Bytes(read, 2, 9), std::vector<std::uint8_t>(9, 0xFF));
  EXPECT_EQ(read[11], 0x00) << "word 9 lies outside a nine-word chip's block";
}

}  // namespace
}  // namespace sim
