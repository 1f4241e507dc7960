/*
 * Tests the orvik-cli commands that run without a served adapter, or with only the in-process
 * "sim" one: image info and dump, the chip catalogue, connect, and page show, set and bytes. Each
 * test passes an argument list to the fixture's Cli and checks the exit code, stdout and stderr it
 * returns. Some tests also check files left in the fixture's temporary dir_, mainly
 * Parameters.ini, which --settings points at. Refusals are expected to leave stdout empty and put
 * the reason on stderr. A refused page change is expected to save nothing.
 */
#include "workstation/cli/orvik_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/files/utf8_path.h"
#include "common/hid/tcp/tcp_report_server.h"
#include "common/ini/private_profile.h"
#include "sim/simulated_adapter.h"
#include "tests/support/temp_dir.h"
#include "tests/workstation/cli/cli_fixture.h"

namespace workstation::cli {
namespace {

using common::files::Utf8Of;

class OrvikCliTest : public CliTest {
 protected:
  // Each test gets a fresh copy in its own dir_: a single data record of three bytes followed by
  // an end record, so every report gives length 3.
  std::string hex_ = Utf8Of(dir_.Write("fw.hex", ":03000000616263D7\n:00000001FF\n"));
};

TEST_F(OrvikCliTest, ImageInfoReportsTheChecksumLine) {
  const auto result = Cli({"image", "info", hex_, "--chip", "ZQ3101"});
  EXPECT_EQ(result.code, kSuccess);
  // Text mode prints the checksum in lower-case hex, while the JSON messages use upper case.
  EXPECT_EQ(result.out, "打开文件的CheckSum值为：0xfffffed7\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(OrvikCliTest, ImageInfoJsonHasTheDocumentedKeys) {
  // Both orders must give the same report: options before the command, or after it with the
  // --chip=0 form.
  for (const auto& arguments : {std::initializer_list<std::string>{"--json", "--chip", "0", "image", "info", hex_},
                                std::initializer_list<std::string>{"image", "info", hex_, "--chip=0", "--json"}}) {
    const auto result = Cli(arguments);
    ASSERT_EQ(result.code, kSuccess) << result.err;
    const auto report = nlohmann::json::parse(result.out);
    EXPECT_EQ(report["file"], hex_);
    EXPECT_EQ(report["ic_type"], 0);
    EXPECT_EQ(report["length"], 3);
    EXPECT_EQ(report["checksum"], 0xFFFFFED7U);
    EXPECT_EQ(report["loaded"], true);
    EXPECT_EQ(report["messages"], nlohmann::json::array({"CheckSum Value：0xFFFFFED7"}));
  }
}

TEST_F(OrvikCliTest, RefusedOrUnreadableImagesExitWithTwo) {
  // 8192 bytes is already refused for chip 1. The refusal text stays Chinese even with --lang en.
  const auto big = Utf8Of(dir_.Write("big.bin", std::string(8192, 1)));
  const auto refused = Cli({"image", "info", big, "--chip", "1", "--lang", "en"});
  EXPECT_EQ(refused.code, kBadInput);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "ZQ3101A不支持超过8k的文件!\n");

  const auto missing = Cli({"--json", "--chip", "0", "--lang", "en", "image", "info", dir_.Utf8("none.hex")});
  EXPECT_EQ(missing.code, kBadInput);
  const auto report = nlohmann::json::parse(missing.out);
  EXPECT_EQ(report["loaded"], false);
  // When the file cannot be opened, the only message is the reader's error.
  EXPECT_EQ(report["messages"], nlohmann::json::array({"文件打开错误！"})) << "no size message after the reader's";
}

TEST_F(OrvikCliTest, WithoutChipOptionTheLastChipUsedApplies) {
  // With no --chip option, the m_ictype stored in this Parameters.ini supplies the chip type, 13.
  dir_.Write("Parameters.ini", "[InitParameters]\r\nm_ictype=13\r\n");
  const auto result = Cli({"--json", "image", "info", hex_});
  EXPECT_EQ(nlohmann::json::parse(result.out)["ic_type"], 13);
  EXPECT_EQ(nlohmann::json::parse(result.out)["messages"][0], "打开文件的CheckSum值为：0xFFFFFED7");
}

TEST_F(OrvikCliTest, BadUsageExitsWithTwo) {
  // Bad usage: no arguments, an incomplete command, chip number 14 (the catalogue holds 14 chips,
  // so valid numbers end at 13), an unknown label, an unknown language, and an unknown command.
  for (const auto& arguments : {std::initializer_list<std::string>{}, std::initializer_list<std::string>{"image"},
                                std::initializer_list<std::string>{"image", "info"},
                                std::initializer_list<std::string>{"image", "info", "x.hex", "--chip", "14"},
                                std::initializer_list<std::string>{"image", "info", "x.hex", "--chip", "ZQ9999"},
                                std::initializer_list<std::string>{"image", "info", "x.hex", "--lang", "fr"},
                                std::initializer_list<std::string>{"frobnicate"}}) {
    const auto result = Cli(arguments);
    EXPECT_EQ(result.code, kBadInput) << result.err;
    EXPECT_NE(result.err, "");
  }
}

TEST_F(OrvikCliTest, HelpOnEveryCommand) {
  for (const auto& arguments :
       {std::initializer_list<std::string>{"--help"}, std::initializer_list<std::string>{"chips", "--help"},
        std::initializer_list<std::string>{"image", "info", "--help"},
        std::initializer_list<std::string>{"image", "dump", "--help"}}) {
    // Help exits with success on stdout, and the only control byte it may contain is the newline.
    const auto result = Cli(arguments);
    EXPECT_EQ(result.code, kSuccess);
    EXPECT_NE(result.out.find("Usage"), std::string::npos) << result.out;
    // The man page is made from this text: a stray control byte ends up in it.
    EXPECT_EQ(
        std::count_if(result.out.begin(), result.out.end(), [](unsigned char c) { return c < 0x20 && c != '\n'; }), 0)
        << result.out;
  }
}

TEST_F(OrvikCliTest, ImageDumpPrintsTheTrimmedImage) {
  // The trailing 0xFF bytes are trimmed, so only 01 02 are dumped, after a five-digit hex address.
  const auto result = Cli({"image", "dump", Utf8Of(dir_.Write("d.bin", std::string("\x01\x02\xFF\xFF", 4)))});
  EXPECT_EQ(result.code, kSuccess);
  EXPECT_EQ(result.out, "0x00000: 01 02 \n");

  // Text with no hex records is refused as not being a hex file.
  const auto empty = Cli({"image", "dump", Utf8Of(dir_.Write("e.hex", "nothing"))});
  EXPECT_EQ(empty.code, kBadInput);
  EXPECT_EQ(empty.err, "文件不是HEX文件！\n");
}

TEST_F(OrvikCliTest, ChipsListsTheCatalogue) {
  const auto json = Cli({"chips", "--json"});
  ASSERT_EQ(json.code, kSuccess);
  const auto chips = nlohmann::json::parse(json.out);
  ASSERT_EQ(chips.size(), 14U);
  EXPECT_EQ(chips[7]["label"], "ZQ3106/2701/02A");
  EXPECT_EQ(chips[10]["production_extensions"], nlohmann::json::array({"vx", "nvx", "mvx"}));

  const auto table = Cli({"chips"});
  EXPECT_NE(table.out.find("ZQ4902BMXX"), std::string::npos);
}

TEST_F(OrvikCliTest, ConnectFindsTheSimulatedAdapterAndChecksItsVersion) {
  // The in-process adapter answers all three connection steps; the last line shows its version.
  const auto in_process = Cli({"connect", "--adapter", "sim", "--chip", "ZQ4904"});
  EXPECT_EQ(in_process.code, kSuccess) << in_process.err;
  EXPECT_EQ(in_process.out, "发现USB设备!\n与下位机USB通信建立成功!\n下位机版本:V1.0.1.1a\n");

  sim::SimOptions options;
  options.faults.bad_version = true;
  // bad_version makes this simulator report an older board version, which connect refuses with
  // kRefused.
  sim::SimulatedAdapter old_firmware(options);
  common::hid::TcpReportServer server(old_firmware);
  std::string error;
  // Port 0 lets the system pick a free port, and port() then gives it for the address.
  ASSERT_TRUE(server.Listen({"127.0.0.1", 0}, error)) << error;
  const std::string address = "tcp:127.0.0.1:" + std::to_string(server.port());
  const auto refused = Cli({"--lang", "en", "--json", "connect", "--adapter", address});
  EXPECT_EQ(refused.code, kRefused);
  const auto report = nlohmann::json::parse(refused.out);
  EXPECT_EQ(report["connected"], false);
  EXPECT_EQ(report["device"], address);
  EXPECT_EQ(report["messages"],
            nlohmann::json::array({"Find USB Device!", "Board Version Not OK!", "Board Version :V1.0.1.0a"}));
}

TEST_F(OrvikCliTest, ConnectWithoutAnAdapterExitsWithThree) {
  const auto result = Cli({"connect", "--adapter", "tcp:127.0.0.1:1"});
  EXPECT_EQ(result.code, kNoAdapter);
  // Unlike list, connect prints its "no USB device" line on stdout. The plain "usb" address is bad
  // input here.
  EXPECT_EQ(result.out, "无USB设备!\n");
  EXPECT_EQ(Cli({"connect", "--adapter", "usb"}).code, kBadInput);
}

TEST_F(OrvikCliTest, PageShowSetAndBytesWorkOnTheSettingsFolder) {
  const std::string settings = dir_.Utf8();
  const auto shown = Cli({"page", "show", "--chip", "ZQ3101", "--settings", settings, "--json"});
  ASSERT_EQ(shown.code, kSuccess) << shown.err;
  const auto page = nlohmann::json::parse(shown.out);
  EXPECT_EQ(page["page"], "CZQ3101Confg");
  EXPECT_EQ(page["title"], "ZQ3101配置字界面");
  EXPECT_EQ(page["labels"][0], "CFG_0 = 0xea");
  EXPECT_EQ(page["controls"][7]["enabled"], false);

  // A control can be named by its caption or by its numeric id. The change recomputes CFG_0 and
  // saves each choice under the chip's section of Parameters.ini.
  const auto set = Cli({"--settings", settings, "--chip", "1", "page", "set", "Rb阻值=20K", "1061=18", "1064=1f"});
  ASSERT_EQ(set.code, kSuccess) << set.err;
  EXPECT_NE(set.out.find("CFG_0 = 0xda\n"), std::string::npos);
  common::ini::PrivateProfile saved(dir_ / "Parameters.ini");
  // The Rb choice is saved as 3, not as its caption "20K".
  EXPECT_EQ(saved.ReadInt("ZQ3101CFGS", "m_com_ZQ3101_Rb", -1), 3);
  EXPECT_EQ(saved.ReadInt("ZQ3101CFGS", "m_n_ZQ3101_CFG4", -1), 0x1F);

  // page bytes renders the saved page as the bytes each target would send.
  EXPECT_EQ(Cli({"page", "bytes", "--for", "config-write", "--chip", "1", "--settings", settings}).out,
            "DA EF AD F7 00 1F 00\n");
  EXPECT_EQ(Cli({"page", "bytes", "--for", "vx", "--chip", "0", "--settings", settings}).out, "87 0F\n");
  // config-stage takes the --read-back bytes; the output starts with them and then adds 07.
  EXPECT_EQ(
      Cli({"page", "bytes", "--for", "config-stage", "--chip", "0", "--settings", settings, "--read-back", "0e,87"})
          .out,
      "0E 87 07\n");
}

TEST_F(OrvikCliTest, PageCommandsRefuseWhatTheyCannotDo) {
  const std::string settings = dir_.Utf8();
  // Refused: an id not on the page, a value not among the choices, id 1599 for chip 13, an
  // assignment with no value, config-stage without --read-back, and an unknown --for target.
  for (const auto& arguments : {
           std::initializer_list<std::string>{"page", "set", "--chip", "1", "--settings", settings, "9999=1"},
           std::initializer_list<std::string>{"page", "set", "--chip", "1", "--settings", settings, "1056=40K"},
           std::initializer_list<std::string>{"page", "set", "--chip", "13", "--settings", settings, "1599=2"},
           std::initializer_list<std::string>{"page", "set", "--chip", "1", "--settings", settings, "1056"},
           std::initializer_list<std::string>{"page", "bytes", "--for", "config-stage", "--chip", "0", "--settings",
                                              settings},
           std::initializer_list<std::string>{"page", "bytes", "--for", "everything", "--chip", "0"},
       }) {
    const auto result = Cli(arguments);
    EXPECT_EQ(result.code, kBadInput) << result.out;
    EXPECT_NE(result.err, "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Parameters.ini")) << "a refused change saves nothing";
}

// The command line changes a page only as a user could: a disabled box is
// refused, a hidden one (trim-derived fields before trim mode was left) is not.
TEST_F(OrvikCliTest, PageSetRefusesWhatTheWindowKeepsDisabled) {
  const std::string settings = dir_.Utf8();
  struct Case {
    const char* chip;
    const char* assignment;
  };
  for (const Case& c : {
           // Each case names a control the page keeps disabled. The refusal must name that control
           // on stderr and write nothing to stdout.
           Case{"ZQ3150", "1191=1"},           // main read protection
           Case{"ZQ3160", "inf写擦除保护=0"},  // by caption
           Case{"ZQ3106/2701/02A", "1272=1"}, Case{"ZQ4802AM16", "1364=1"},
           Case{"ZQ3120", "1030=3"},  // held by the lock, which is on by default
           Case{"ZQ3101", "1063=0"},  // the test-Rb box only the trim page changes
       }) {
    SCOPED_TRACE(std::string(c.chip) + " " + c.assignment);
    const auto result = Cli({"page", "set", "--chip", c.chip, "--settings", settings, c.assignment});
    EXPECT_EQ(result.code, kBadInput);
    EXPECT_EQ(result.out, "");
    const std::string control = std::string(c.assignment).substr(0, std::string(c.assignment).find('='));
    EXPECT_NE(result.err.find(control), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("disabled"), std::string::npos) << result.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Parameters.ini")) << "a refused change saves nothing";
  // None of the refusals above changed the page, so the config-stage bytes are still the default.
  EXPECT_EQ(Cli({"page", "bytes", "--for", "config-stage", "--chip", "ZQ3150", "--settings", settings}).out, "03\n")
      << "one-click writes keep the unprotected user byte";

  const auto unlocked = Cli({"page", "set", "--chip", "ZQ3120", "--settings", settings, "1053=0", "1030=0"});
  ASSERT_EQ(unlocked.code, kSuccess) << unlocked.err;
  EXPECT_EQ(Cli({"page", "bytes", "--for", "config-stage", "--chip", "0", "--settings", settings}).out, "03 87 07\n");
  // 1196 is hidden but not disabled, so the change is accepted and shows up in the config-write
  // bytes.
  const auto hidden = Cli({"page", "set", "--chip", "ZQ3150", "--settings", settings, "1196=3"});
  ASSERT_EQ(hidden.code, kSuccess) << hidden.err;
  EXPECT_EQ(Cli({"page", "bytes", "--for", "config-write", "--chip", "3", "--settings", settings}).out,
            "03 3F 1F 1F 06 05 FF FF FF FF\n");
}

TEST_F(OrvikCliTest, PageShowMarksTheTrimFieldsHiddenUntilTrimModeWasLeft) {
  const std::string settings = dir_.Utf8();
  const auto shown = Cli({"page", "show", "--chip", "ZQ3150", "--settings", settings});
  ASSERT_EQ(shown.code, kSuccess) << shown.err;
  // Text mode tags each control line with "(disabled)" or "(hidden)"; a field with no saved value
  // shows "(no entry)".
  EXPECT_NE(shown.out.find("  1191 main读保护: [ ] (disabled)\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("  1196 ADJ_OSC(MHz): (no entry) (hidden)\n"), std::string::npos) << shown.out;

  struct Case {
    const char* chip;
    std::vector<int> visible;
    std::vector<int> hidden;
  };
  for (const Case& c : {
           Case{"ZQ3120", {1030, 1031}, {1034, 1044, 1053}},
           Case{"ZQ3101", {1055, 1056, 1057, 1058}, {1060, 1061, 1062, 1063, 1064}},
           Case{"ZQ3102", {1088, 1089, 1090, 1091}, {1092, 1093, 1097, 1100}},
           Case{"ZQ3105/54/07", {1271, 1272}, {1273, 1277, 1283}},
           Case{"ZQ4902AM", {1363, 1364}, {1398, 1397, 1377}},
           Case{"ZQ4904", {1423, 1424, 1425, 1362}, {1430, 1514, 1512}},
           Case{"ZQ4902BMXX", {1599, 1362}, {1606, 1682}},
       }) {
    SCOPED_TRACE(c.chip);
    const auto result = Cli({"page", "show", "--chip", c.chip, "--settings", settings, "--json"});
    ASSERT_EQ(result.code, kSuccess) << result.err;
    const auto page = nlohmann::json::parse(result.out);
    std::map<int, bool> visible;
    // The map is keyed by control id. at() throws for an id the page lacks, which fails the case
    // instead of passing it.
    for (const auto& control : page["controls"]) visible[control["id"].get<int>()] = control["visible"].get<bool>();
    for (const int id : c.visible) EXPECT_TRUE(visible.at(id)) << id;
    for (const int id : c.hidden) EXPECT_FALSE(visible.at(id)) << id;
  }
}

TEST_F(OrvikCliTest, PageSetOnAPageThatSavesNothingSaysSo) {
  // This chip's page saves nothing, so any set is refused. The error names the page, and no
  // Parameters.ini is created.
  const auto result = Cli({"page", "set", "--chip", "ZQ4902BMXX", "--settings", dir_.Utf8(), "1599=0"});
  EXPECT_EQ(result.code, kBadInput);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("CMCU04"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("saves nothing"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Parameters.ini"));
}

}  // namespace
}  // namespace workstation::cli
