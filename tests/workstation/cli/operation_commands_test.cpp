// orvik-cli's adapter commands as a production line scripts them: against a
// simulated adapter served over TCP (so one chip outlives several runs), with
// the exit codes, the lines and the files they leave.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/files/utf8_path.h"
#include "common/hex/hex_reader.h"
#include "common/hex/image_checksum.h"
#include "common/ini/private_profile.h"
#include "sim/simulated_adapter.h"
#include "tests/support/peer_transport.h"
#include "tests/workstation/cli/cli_fixture.h"

namespace workstation::cli {
namespace {

using common::files::PathFromUtf8;
using common::files::Utf8Of;

// A simulated chip on a loopback port.
test_support::Served<sim::SimulatedAdapter> Serve(int chip, sim::Faults faults = {}) {
  // The adapter is held through a shared pointer. Tests later read its flash and EEPROM through
  // peer(), after Cli runs against address() have changed them, so one simulated chip keeps its
  // state across several runs.
  sim::SimOptions options;
  options.chip = chip;
  options.faults = faults;
  return test_support::Served(std::make_shared<sim::SimulatedAdapter>(options));
}

// Trailing newlines are skipped before the last line is cut out, so "a\nb\n\n" gives "b". Empty
// text, or text of newlines only, gives an empty string.
std::string LastLine(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const auto start = text.rfind('\n', end);
  // The start is 0 when no newline comes before end, otherwise one past that newline; the length
  // is end - start + 1. Example: for "ab\ncd\n", end = 4 and start = 3, so substr(3, 2) gives
  // "cd".
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

class OperationCommandsTest : public CliTest {
 protected:
  // A fixed seed makes the file's bytes the same on every run, so expected flash and checksums can
  // be recomputed from the file itself. Distinct seeds or names give distinct files in dir_.
  std::string Binary(std::string_view name, std::size_t size, unsigned seed = 1) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    // Taking the value modulo 0xFF (255) yields 0 to 254, so a byte can never be 0xFF.
    for (auto& byte : bytes) byte = static_cast<char>(random() % 0xFF);  // no trailing 0xFF to trim
    return Utf8Of(dir_.Write(name, bytes));
  }
  // Passed as --settings, so Parameters.ini is written inside dir_, where the tests read it back.
  std::string settings() const { return dir_.Utf8(); }
};

TEST_F(OperationCommandsTest, ProgramsTheChipThenReadsItBackAsHexAndRaw) {
  auto served = Serve(7);
  const auto image = Binary("fw.bin", 3000);
  const auto programmed = Cli({"--adapter", served.address(), "--chip", "7", "program", image});
  ASSERT_EQ(programmed.code, kSuccess) << programmed.out << programmed.err;
  EXPECT_EQ(LastLine(programmed.out), "芯片烧录成功!");
  const auto bytes = test_support::ReadFile(PathFromUtf8(image));
  const auto flash = served.peer().Flash();
  // Only as many flash bytes as the image holds are compared; flash past the image's end is left
  // to the read checks below.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), flash.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));

  const auto hex_out = dir_ / "read.hex";
  const auto read = Cli({"read", "--out", Utf8Of(hex_out), "--adapter", served.address(), "--chip", "7"});
  ASSERT_EQ(read.code, kSuccess) << read.out;
  auto reread = std::make_unique<common::hex::ImageBuffer>();
  const auto loaded = common::hex::ReadHexFile(hex_out, *reread, common::hex::kWorkstationRules);
  // The hex read covers a fixed span that is larger than the 3000-byte image, so the compare on
  // the next line also covers flash after the image.
  ASSERT_EQ(loaded.value, 0x77C0) << "the plain read of a ZQ3106 covers 30,656 bytes";
  EXPECT_TRUE(std::equal(flash.begin(), flash.begin() + 0x77C0, reread->begin()));

  const auto raw_out = dir_ / "read.bin";
  // The same read with a .bin name writes raw bytes instead of hex records, still 0x77C0 of them.
  ASSERT_EQ(Cli({"--adapter", served.address(), "--chip", "7", "read", "--out", Utf8Of(raw_out)}).code, kSuccess);
  const auto raw = test_support::ReadFile(raw_out);
  ASSERT_EQ(raw.size(), 0x77C0U);
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), flash.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
}

TEST_F(OperationCommandsTest, ExitCodesFollowWhatWentWrong) {
  // Every case programs the same 500-byte image to chip 3. Each case injects exactly one simulator
  // fault and names the exit code and final stdout line it must produce.
  struct Case {
    const char* name;
    sim::Faults faults;
    int code;
    const char* last_line;
    // Only the lost answer waits out its three answer times; the others
    // keep the default, which no answer of the simulator comes near.
    std::string answer_wait_ms = "1000";
  };
  sim::Faults refuse_flash, prog_fail, corrupt, bad_config, dropped_ready;
  refuse_flash.refuse_flash = true;
  prog_fail.prog_fail = true;
  corrupt.corrupt_read_at = 100;
  bad_config.bad_config = true;
  dropped_ready.drop_answer_to = 2;  // the version query is report 1, CMD_READY report 2
  // Four adapter refusals share kRefused and are told apart only by their last line. A lost answer
  // counts as a missing adapter instead.
  const Case cases[] = {
      {"refused flash data", refuse_flash, kRefused, "编程器:写flash crc出错!"},
      {"no programming mode", prog_fail, kRefused, "进入烧录模式失败!"},
      {"read-back differs", corrupt, kRefused, "编程器:读FLASH CHECK出错，请重新连接烧录！"},
      {"configuration rejected", bad_config, kRefused, "配置字CRC校验错误!"},
      {"lost answer", dropped_ready, kNoAdapter, "等待数据超时!", "100"},
  };
  const auto image = Binary("fw.bin", 500);
  for (const Case& c : cases) {
    // A fresh adapter per case, so no fault or flash content carries over into the next case.
    auto served = Serve(3, c.faults);
    const auto result =
        Cli({"--adapter", served.address(), "--chip", "3", "--answer-wait-ms", c.answer_wait_ms, "program", image});
    EXPECT_EQ(result.code, c.code) << c.name << '\n' << result.out;
    EXPECT_EQ(LastLine(result.out), c.last_line) << c.name;
  }

  // Nothing listens on loopback port 1, so the connection fails and the exit is kNoAdapter.
  EXPECT_EQ(Cli({"--adapter", "tcp:127.0.0.1:1", "--chip", "3", "program", image}).code, kNoAdapter);
  // A missing input file is bad input, even with the in-process adapter.
  EXPECT_EQ(Cli({"--adapter", "sim", "program", dir_.Utf8("missing.hex")}).code, kBadInput);
  // 9000 bytes is over the 8k limit in the expected message for chip 1. The size check runs on the
  // image alone, so stdout stays empty.
  const auto too_big = Cli({"--adapter", "sim", "--chip", "1", "program", Binary("big.bin", 9000)});
  EXPECT_EQ(too_big.code, kBadInput);
  EXPECT_EQ(too_big.err, "ZQ3101A不支持超过8k的文件!\n") << "refused before the adapter is touched";
  EXPECT_EQ(too_big.out, "");
}

// One record per program run, whatever its outcome, in the log --log names;
// a log name of no known format is refused before the adapter is touched.
TEST_F(OperationCommandsTest, ProgramAppendsItsRecordToTheLog) {
  const auto image = Binary("fw.bin", 500);
  const auto log = dir_.Utf8("line.jsonl");
  sim::Faults refuse_flash;
  refuse_flash.refuse_flash = true;
  // Two adapters with different addresses, so each log record can be matched to the run that wrote
  // it.
  auto good = Serve(3);
  auto refusing = Serve(3, refuse_flash);
  ASSERT_EQ(Cli({"--adapter", good.address(), "--chip", "3", "program", image, "--log", log}).code, kSuccess);
  ASSERT_EQ(Cli({"--adapter", refusing.address(), "--chip", "3", "program", image, "--log", log}).code, kRefused);
  std::istringstream lines(test_support::ReadFile(dir_ / "line.jsonl"));
  std::vector<nlohmann::json> records;
  // The log holds one JSON object per line, appended in run order: the success first, then the
  // refusal.
  for (std::string line; std::getline(lines, line);) records.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0]["adapter"], good.address());
  EXPECT_EQ(records[0]["outcome"], "succeeded");
  EXPECT_EQ(records[1]["adapter"], refusing.address());
  EXPECT_EQ(records[1]["outcome"], "failed");
  EXPECT_EQ(records[1]["failure"], "编程器:写flash crc出错!");

  // Only the log name differs from the successful run, so the ".txt" ending alone causes the
  // refusal. No log file of that name may be created.
  const auto refused = Cli({"--adapter", good.address(), "--chip", "3", "program", image, "--log", log + ".txt"});
  EXPECT_EQ(refused.code, kBadInput);
  EXPECT_EQ(refused.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "line.jsonl.txt"));
}

// stdout keeps the page's lines; where the read-back first differed is a
// diagnostic on stderr, and a field of its own in --json.
TEST_F(OperationCommandsTest, AFailedVerificationNamesTheFirstDifference) {
  sim::Faults corrupt;
  corrupt.corrupt_read_at = 100;
  auto served = Serve(3, corrupt);
  const auto image = Binary("fw.bin", 500);
  // corrupt_read_at = 100 makes the simulator read back the bitwise complement of the byte written
  // at offset 100. The expected read value is therefore ~written.
  const auto written = static_cast<std::uint8_t>(test_support::ReadFile(PathFromUtf8(image))[100]);
  const auto read = static_cast<std::uint8_t>(~written);
  // 100 is 0x64, shown as 0x0064; both values are printed as two upper-case hex digits.
  const std::string where = fmt::format("首个不同地址：0x0064，写入0x{:02X}，读出0x{:02X}", written, read);

  const auto result = Cli({"--adapter", served.address(), "--chip", "3", "program", image});
  EXPECT_EQ(result.code, kRefused);
  EXPECT_EQ(LastLine(result.out), "编程器:读FLASH CHECK出错，请重新连接烧录！");
  // The whole of stderr is this one line, and stdout ends with the usual failure line.
  EXPECT_EQ(result.err, where + "\n");

  // With --json the diagnostic moves into the report, both as first_difference and as the last
  // message, and stderr stays empty.
  const auto json = Cli({"--json", "--adapter", served.address(), "--chip", "3", "program", image});
  const auto report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["first_difference"], (nlohmann::json{{"address", 100}, {"written", written}, {"read", read}}));
  EXPECT_EQ(report["messages"].back(), where);
  EXPECT_EQ(json.err, "");

  // A clean run on the in-process adapter carries no first_difference key at all.
  const auto good = nlohmann::json::parse(Cli({"--json", "--adapter", "sim", "--chip", "3", "program", image}).out);
  EXPECT_FALSE(good.contains("first_difference"));
}

TEST_F(OperationCommandsTest, JsonReportsOneObjectWithOutcomeMessagesChecksumAndTime) {
  const auto image = Binary("fw.bin", 1234);
  // The chip is given by its label, which maps to ic_type 11, and --lang en switches the messages
  // to English.
  const auto result = Cli({"--json", "--lang", "en", "--adapter", "sim", "--chip", "ZQ4904", "program", image});
  ASSERT_EQ(result.code, kSuccess) << result.out;
  const auto report = nlohmann::json::parse(result.out);
  EXPECT_EQ(report["outcome"], "succeeded");
  EXPECT_EQ(report["exit_code"], 0);
  EXPECT_EQ(report["ic_type"], 11);
  EXPECT_EQ(report["length"], 1234);
  const auto bytes = test_support::ReadFile(PathFromUtf8(image));
  EXPECT_EQ(report["checksum"],
            common::hex::ImageChecksum({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
  EXPECT_GT(report["elapsed_s"].get<double>(), 0.0);
  // messages keeps the run's lines in order: the device-found line first and the success line
  // last.
  EXPECT_EQ(report["messages"].back(), "Program OK!");
  EXPECT_EQ(report["messages"][0], "Find USB Device!");
}

TEST_F(OperationCommandsTest, ProductionFileSelectsItsChipWhichBecomesTheDefault) {
  const auto image = Binary("fw.bin", 700);
  // The chip label selects ic_type 7, and that type is stored inside the production file.
  const auto created = Cli(
      {"--chip", "ZQ3106/2701/02A", "--settings", settings(), "vx", "create", image, "--out", dir_.Utf8("line1.vx")});
  ASSERT_EQ(created.code, kSuccess) << created.err;
  // The printed name is the --out path without its ".vx" ending.
  const std::string tail = "正在生成VX文件，命名如下：\n" + dir_.Utf8("line1") + "\nVX文件已生成！\n";
  ASSERT_GE(created.out.size(), tail.size());
  EXPECT_EQ(created.out.substr(created.out.size() - tail.size()), tail) << "after the opened image's checksum line";
  const auto file = dir_.Utf8("line1.vx");

  // --chip 1 is passed, yet the report says 7: the production file's own chip type wins over the
  // option.
  const auto info = Cli({"--json", "--chip", "1", "vx", "info", file});
  ASSERT_EQ(info.code, kSuccess) << info.out;
  EXPECT_EQ(nlohmann::json::parse(info.out)["ic_type"], 7);

  // Programming the file switches to chip 7 despite --chip 1, and saves 7 as m_ictype in
  // Parameters.ini.
  const auto programmed = Cli({"--adapter", "sim", "--chip", "1", "--settings", settings(), "program", file});
  ASSERT_EQ(programmed.code, kSuccess) << programmed.out << programmed.err;
  EXPECT_NE(programmed.out.find("IC_type = 7，芯片为ZQ3106系列\n"), std::string::npos);
  EXPECT_EQ(LastLine(programmed.out), "芯片烧录成功!");
  common::ini::PrivateProfile saved(dir_ / "Parameters.ini");
  EXPECT_EQ(saved.ReadInt("InitParameters", "m_ictype", -1), 7);
  // Without --chip the next run uses it.
  EXPECT_EQ(nlohmann::json::parse(Cli({"--json", "--settings", settings(), "image", "info", image}).out)["ic_type"], 7);

  // --out is given without an ending; the mode picks it, and "high" gives .nvx.
  EXPECT_EQ(Cli({"--chip", "11", "vx", "create", image, "--out", dir_.Utf8("x"), "--mode", "high"}).code, kSuccess);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "x.nvx")) << "the high-end mode writes .nvx";
  // A missing source image is bad input, and so is asking vx info about a plain binary.
  EXPECT_EQ(Cli({"vx", "create", dir_.Utf8("none.hex"), "--out", dir_.Utf8("y")}).code, kBadInput);
  EXPECT_EQ(Cli({"vx", "info", image}).code, kBadInput) << "a binary is no production file";
}

TEST_F(OperationCommandsTest, EepromWriteThenReadThroughOneAdapter) {
  auto served = Serve(11);
  std::string data(1024, '\0');
  // A counting pattern starting at 1 fills all 1024 bytes, so a shifted or truncated read-back
  // shows as a mismatch.
  std::iota(data.begin(), data.end(), '\x01');
  const auto file = Utf8Of(dir_.Write("ee.bin", data));
  const auto written = Cli({"--adapter", served.address(), "--chip", "11", "eeprom", "write", file});
  ASSERT_EQ(written.code, kSuccess) << written.out;
  EXPECT_EQ(LastLine(written.out), "写EEPROM成功");

  const auto out = dir_ / "ee_read.bin";
  ASSERT_EQ(Cli({"--adapter", served.address(), "--chip", "11", "eeprom", "read", "--out", Utf8Of(out)}).code,
            kSuccess);
  // The read returns exactly the 1024 bytes written, through the same served adapter.
  EXPECT_EQ(test_support::ReadFile(out), data);

  // Chip 1 takes no EEPROM write, and 1025 bytes is one more than the 1024 that chip 11 accepted.
  EXPECT_EQ(Cli({"--adapter", "sim", "--chip", "1", "eeprom", "write", file}).code, kBadInput);
  EXPECT_EQ(Cli({"--adapter", "sim", "--chip", "11", "eeprom", "write", Binary("big.bin", 1025)}).code, kBadInput);
}

// Cells edited as the EEPROM table edits them: after the file, typed text read
// as a hexadecimal field.
TEST_F(OperationCommandsTest, EepromWriteSetsCellsAfterTheFile) {
  auto served = Serve(11);
  const auto file = Utf8Of(dir_.Write("ee.bin", std::string(16, '\x11')));
  // The 16-byte file is written first, then each --set is applied in turn. Addresses are read as
  // decimal or 0x-prefixed hex, and values as hexadecimal text.
  const auto written = Cli({"--adapter", served.address(), "--chip", "11", "eeprom", "write", file, "--set", "0x0A=5a",
                            "--set", "1023=1ff", "--set", "3=xyz"});
  ASSERT_EQ(written.code, kSuccess) << written.out << written.err;
  const auto eeprom = served.peer().Eeprom();
  EXPECT_EQ(eeprom[0], 0x11);
  EXPECT_EQ(eeprom[3], 0x00) << "text that is no hexadecimal number gives 0";
  EXPECT_EQ(eeprom[10], 0x5A);
  // Cell 16 lies past the file and was not set, so it holds 0xFF.
  EXPECT_EQ(eeprom[16], 0xFF);
  EXPECT_EQ(eeprom[1023], 0xFF) << "the low 8 bits of 0x1ff";

  // Refused cells: address 1024 is past the last cell 1023, "x" and an empty string are not
  // addresses, and "7" has no '='.
  for (const char* cell : {"1024=00", "x=00", "=5", "7"}) {
    EXPECT_EQ(Cli({"--adapter", "sim", "--chip", "11", "eeprom", "write", "--set", cell}).code, kBadInput) << cell;
  }
  EXPECT_EQ(Cli({"--adapter", "sim", "--chip", "11", "eeprom", "write"}).code, kBadInput) << "nothing to write";
}

TEST_F(OperationCommandsTest, SerialEraseOnlyForChipsWithASerialCode) {
  // Chip 12 has a serial code to erase; chip 3 has none and is refused before anything is printed.
  const auto erased = Cli({"--adapter", "sim", "--chip", "12", "--lang", "en", "erase-serial"});
  EXPECT_EQ(erased.code, kSuccess) << erased.out;
  EXPECT_EQ(LastLine(erased.out), "erase system OK!");
  const auto refused = Cli({"--adapter", "sim", "--chip", "3", "erase-serial"});
  EXPECT_EQ(refused.code, kBadInput);
  EXPECT_EQ(refused.out, "");
}

TEST_F(OperationCommandsTest, PowerReportsTheAdaptersAnswer) {
  sim::Faults power_fail;
  power_fail.power_fail = true;
  // power_fail makes switching power on fail, while switching it off still succeeds on the same
  // adapter.
  auto failing = Serve(0, power_fail);
  const auto refused = Cli({"--adapter", failing.address(), "--chip", "0", "power", "5v"});
  EXPECT_EQ(refused.code, kRefused);
  EXPECT_EQ(LastLine(refused.out), "上电失败!请检查负载和调试版供电系统!");
  const auto off = Cli({"--adapter", failing.address(), "--chip", "0", "--lang", "en", "power", "OFF"});
  EXPECT_EQ(off.code, kSuccess);
  EXPECT_EQ(LastLine(off.out), "Power Off OK!");
  // 12v is not an accepted level, so the command is bad input before any adapter is used.
  EXPECT_EQ(Cli({"--adapter", "sim", "power", "12v"}).code, kBadInput);
}

TEST_F(OperationCommandsTest, ConfigurationAndTrimCommands) {
  const auto read = Cli({"--json", "--adapter", "sim", "--chip", "13", "read-config"});
  ASSERT_EQ(read.code, kSuccess) << read.out;
  const auto report = nlohmann::json::parse(read.out);
  EXPECT_EQ(report["messages"].back(), "读配置完成，具体的测试厂信息有待确认");
  // The configuration is reported as a hex string of two characters per byte, so 52 bytes give 104
  // characters.
  EXPECT_EQ(report["config"].get<std::string>().size(), 2 * 52U);

  const auto written = Cli({"--adapter", "sim", "--chip", "2", "write-config"});
  EXPECT_EQ(written.code, kSuccess) << written.out;
  EXPECT_EQ(LastLine(written.out), "配置字写入正确!");
  // Chip 0 has no configuration write, so write-config is bad input for it.
  EXPECT_EQ(Cli({"--adapter", "sim", "--chip", "0", "write-config"}).code, kBadInput);

  // trim prints the trim word it read back and ends by leaving trim mode.
  const auto trimmed = Cli({"--adapter", "sim", "--chip", "1", "trim"});
  ASSERT_EQ(trimmed.code, kSuccess) << trimmed.out;
  EXPECT_NE(trimmed.out.find("编程器:读回修调字: "), std::string::npos);
  EXPECT_EQ(LastLine(trimmed.out), "退出修调！");
}

TEST_F(OperationCommandsTest, HelpOnEveryAdapterCommand) {
  // No adapter is named, so help for every adapter command must answer without one.
  for (const auto& command : std::vector<std::vector<std::string>>{{"list"},
                                                                   {"program"},
                                                                   {"read"},
                                                                   {"read-config"},
                                                                   {"write-config"},
                                                                   {"trim"},
                                                                   {"eeprom", "write"},
                                                                   {"eeprom", "read"},
                                                                   {"erase-serial"},
                                                                   {"power"},
                                                                   {"vx", "create"},
                                                                   {"vx", "info"}}) {
    auto arguments = command;
    arguments.push_back("--help");
    const auto result = Cli(arguments);
    EXPECT_EQ(result.code, kSuccess) << command[0];
    EXPECT_NE(result.out.find("Usage"), std::string::npos) << command[0];
  }
}

TEST_F(OperationCommandsTest, ListShowsTheAdaptersOrSaysThatNoneWasFound) {
  const auto listed = Cli({"--json", "--adapter", "sim", "list"});
  ASSERT_EQ(listed.code, kSuccess);
  // The in-process adapter lists as one entry whose kind is "adapter".
  EXPECT_EQ(nlohmann::json::parse(listed.out)["adapters"][0]["kind"], "adapter");
  EXPECT_EQ(listed.err, "");

  // Nothing answers on that port.
  const std::string none = "orvik-cli: no adapter or bootloader (0483:5750) found on tcp:127.0.0.1:1\n";
  const auto empty = Cli({"--adapter", "tcp:127.0.0.1:1", "list"});
  EXPECT_EQ(empty.code, kNoAdapter);
  // In text mode a miss prints nothing on stdout; in JSON mode stdout carries an empty adapters
  // array. Both give the same message on stderr.
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err, none);
  const auto empty_json = Cli({"--json", "--adapter", "tcp:127.0.0.1:1", "list"});
  EXPECT_EQ(empty_json.code, kNoAdapter);
  EXPECT_EQ(nlohmann::json::parse(empty_json.out), (nlohmann::json{{"adapters", nlohmann::json::array()}}));
  EXPECT_EQ(empty_json.err, none);
}

}  // namespace
}  // namespace workstation::cli
