// The programming page's operation chains against the simulated adapter:
// what each button sends, what the page says and shows on the way, how each
// chain ends, and what the simulated chip holds afterwards.
#include "workstation/operations/programming_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/hex/hex_dump.h"
#include "common/hex/image_checksum.h"
#include "common/hid/loopback_transport.h"
#include "sim/crc8.h"
#include "tests/workstation/operations/operations_harness.h"
#include "workstation/operations/control_ids.h"

namespace operations_test {
namespace {

using test_support::Via;
using workstation::operations::OperationOutcome;
using workstation::operations::ProgrammingOperations;
using workstation::operations::ResultPicture;
using Lines = std::vector<std::string>;
using common::progress::Operation;
using common::progress::Progress;
using Tamper = TappedAdapter::Tamper;
using enum common::wire::Command;
using common::wire::kInProgrammingMode;
using common::wire::kReadRefused;
using enum workstation::link::LinkStatusCode;
using namespace workstation::operations::controls;

// Formats one byte the way the page prints bytes in its messages: "0x" and two lowercase hex
// digits, so 14 becomes "0x0e". Eight characters leave room for the four shown and the terminator.
std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", byte);
  return text;
}

// Formats the image's ImageChecksum as "0x" and eight hex digits, upper or lower case as the
// caller asks, because the page prints the same sum in both cases depending on which line shows
// it. Sixteen characters hold the ten shown and the terminator.
std::string Checksum(std::span<const std::uint8_t> image, bool upper) {
  char text[16];
  std::snprintf(text, sizeof text, upper ? "0x%08X" : "0x%08x", common::hex::ImageChecksum(image));
  return text;
}

// Appends the lists in the order given, so Join({a, b}) holds a's lines and then b's. An empty
// part adds nothing.
Lines Join(std::initializer_list<Lines> parts) {
  Lines joined;
  for (const Lines& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT cannot return from a function that returns
// a value. A failed connection is still reported, and the harness is returned either way so the
// caller's checks run and show what went wrong.
std::unique_ptr<OperationsHarness> Connected(const Setup& setup) {
  auto harness = std::make_unique<OperationsHarness>(setup);
  EXPECT_TRUE(harness->Connect());
  return harness;
}

// Everything a good flash write says from the write thread's start on.
Lines WrittenAndVerified(std::span<const std::uint8_t> image) {
  // The same length appears in both the write line and the read-back line, so a 300-byte image
  // expects "写入300字节……" and "读取300字节……". The sum is printed in upper case and the difference count
  // is always zero for a good chain.
  const std::string length = std::to_string(image.size());
  return {"编程器:写器件开始：",
          "写入" + length + "字节……",
          "编程器:写器件完成!",
          "编程器:读器件开始：",
          "读取" + length + "字节……",
          "编程器:读器件完成!",
          "Value of CheckSum：" + Checksum(image, true),
          "-------------------效验开始------------------",
          "共发现    0个单元不对!",
          "-------------------效验结束------------------",
          "芯片烧录成功!"};
}

// True for types 5 and 7 and for every type from 10 on. The tests use it as the expected state of
// the two EEPROM buttons for a type.
bool HasEeprom(int type) { return type == 5 || type == 7 || type >= 10; }

// Whether the bar passed through `states` in this order (other states may come between).
bool PassesThrough(const std::vector<Progress>& progress, std::initializer_list<Progress> states) {
  // Each search starts where the previous state was found, so the states must appear in the given
  // order. Because the search starts at the match itself rather than after it, two equal
  // consecutive entries in `states` can both match one element. An empty `states` passes.
  auto at = progress.begin();
  for (const Progress& state : states) {
    // Other states between the wanted ones are skipped over, so intermediate progress steps do not
    // matter.
    at = std::find(at, progress.end(), state);
    if (at == progress.end()) return false;
  }
  return true;
}

// Changes the answers to one command; a transfer's data reports are never touched.
Tamper ChangeAnswer(std::uint8_t code, std::function<void(Report&)> change) {
  // Both the command's and the answer's byte 1 must carry the code. A transfer's data reports
  // carry other values in byte 1, so `change` never sees them.
  return [code, change](const Report& command, Report& answer) {
    if (command[1] == code && answer[1] == code) change(answer);
    return true;
  };
}

// Block requests of a read (OUT[2] is the count, never the header's 0xFF).
bool IsBlockRequest(const Report& command, std::uint8_t code) { return command[1] == code && command[2] != 0xFF; }

std::uint8_t LastCommand(const OperationsHarness& h) {
  // Byte 1 of the newest report the adapter received. When nothing was received this returns 0.
  const auto received = h.adapter->received();
  return received.empty() ? 0 : received.back()[1];
}

// The command codes the simulated adapter recorded, in arrival order. Used where a test pins the
// whole sequence, or its last entry.
std::vector<std::uint8_t> CommandsReceived(const OperationsHarness& h) { return h.adapter->Codes(); }

// Copies `count` bytes starting at byte 2, the parameter area after the command code in byte 1.
// There is no bounds check, so `count` plus 2 must not exceed the report's size.
std::vector<std::uint8_t> Parameters(const Report& report, std::size_t count) {
  return {report.begin() + 2, report.begin() + 2 + static_cast<std::ptrdiff_t>(count)};
}

// ---- Connection -------------------------------------------------------------

// Discovery asks for the version; the answer gives the programming buttons
// back or takes them away. No operation runs, so no finish routine either.
TEST(Connection, VersionAnswerDecidesTheProgrammingButtons) {
  // Each case pairs a type with good or other firmware and a language. `messages` is the exact
  // list the page must show after discovery.
  struct Case {
    int type;
    bool other_firmware;
    Language language;
    Lines messages;
  };
  // Type 7 has EEPROM buttons and type 0 has none, so the two rows check the EEPROM buttons both
  // set and left alone. Each type is tried with the expected and the other firmware.
  const Case cases[] = {
      {7, false, Language::kChinese, {"发现USB设备!", "与下位机USB通信建立成功!", "下位机版本:V1.0.1.1a"}},
      {7, true, Language::kChinese, {"发现USB设备!", "下位机版本错误，请使用正确的版本!", "下位机版本:V1.0.1.0a"}},
      {0, false, Language::kEnglish, {"Find USB Device!", "USB Communication Succeed!", "Board Version :V1.0.1.1a"}},
      {0, true, Language::kEnglish, {"Find USB Device!", "Board Version Not OK!", "Board Version :V1.0.1.0a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type) + (c.other_firmware ? ", other firmware" : ""));
    sim::Faults faults;
    // bad_version makes the simulated adapter answer the version request with the other firmware's
    // version text.
    faults.bad_version = c.other_firmware;
    OperationsHarness h({.IC_type = c.type, .faults = faults, .language = c.language});
    h.link->Discover();
    // Discovery ends with two statuses, device found and then the version verdict. Waiting for
    // exactly two keeps the checks below from running before the verdict arrives.
    ASSERT_TRUE(h.RunUntil([&] { return h.statuses.size() == 2; }));
    EXPECT_EQ(h.statuses, (std::vector<int>{ST_DEVICE_FOUND, c.other_firmware ? ST_VERSION_BAD : ST_VERSION_OK}));
    EXPECT_EQ(h.view.messages, c.messages);
    // With the other firmware every programming button is disabled; with the expected one every
    // button is enabled.
    for (const int id : {kWriteFlash, kOpenFile, kReadFlash, kReadConfig, kPower3V, kPower5V, kPowerOff, kTrimToggle}) {
      EXPECT_EQ(h.view.Enabled(id), !c.other_firmware) << id;
    }
    // For a type without EEPROM the expectation is nullopt, meaning the page never touches those
    // buttons. For an EEPROM type they follow the firmware verdict like the others.
    const std::optional<bool> eeprom = HasEeprom(c.type) ? std::optional<bool>(!c.other_firmware) : std::nullopt;
    EXPECT_EQ(h.view.Enabled(kWriteEeprom), eeprom);
    EXPECT_EQ(h.view.Enabled(kReadEeprom), eeprom);
    // Discovery sends exactly one report, the version request, with three 0xCD parameter bytes.
    const auto requests = h.adapter->received();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0][1], CMD_GET_VERSION);
    EXPECT_EQ(Parameters(requests[0], 3), (std::vector<std::uint8_t>{0xCD, 0xCD, 0xCD}));
    // Discovery is not an operation, so the finish routine must not have run.
    EXPECT_EQ(h.view.finished, 0);
  }
}

TEST(Connection, NoAdapterIsReported) {
  for (const Language language : {Language::kChinese, Language::kEnglish}) {
    OperationsHarness h({.language = language});
    // The cast assumes the default setup reaches the adapter through a LoopbackTransport.
    // Unplugging "sim:0" before Discover leaves nothing to find.
    static_cast<common::hid::LoopbackTransport&>(*h.reach.transport).Unplug("sim:0");
    h.link->Discover();
    ASSERT_TRUE(h.RunUntil([&] { return !h.statuses.empty(); }));
    EXPECT_EQ(h.statuses, std::vector<int>{ST_NO_DEVICE});
    EXPECT_EQ(h.view.messages, Lines{language == Language::kChinese ? "无USB设备!" : "NO USB Device!"});
    // With no device the page touches no button at all.
    EXPECT_TRUE(h.view.enabled.empty());
  }
}

// The adapter is plugged in, but no udev rule opens its node to this user:
// "no device" alone would send the user looking for a cable fault.
TEST(Connection, AnAdapterThisUserMayNotOpenIsNamedWithTheFix) {
  const struct {
    Language language;
    Lines messages;
  } cases[] = {
      {Language::kChinese,
       {"无USB设备!",
        "无权限打开 /dev/hidraw3：请安装软件包 orvik（含 udev 规则），或把 packaging/70-orvik-adapter.rules 复制到 "
        "/etc/udev/rules.d/ 后重新插入编程器"}},
      {Language::kEnglish,
       {"NO USB Device!",
        "No permission to open /dev/hidraw3: install the orvik package (it brings the udev rule), or copy "
        "packaging/70-orvik-adapter.rules to /etc/udev/rules.d/ and plug the adapter in again"}},
  };
  for (const auto& c : cases) {
    // Via::kLocked makes the adapter visible but not openable by this user. The second expected
    // line names the node that could not be opened and the rule file to install.
    OperationsHarness h({.via = test_support::Via::kLocked, .language = c.language});
    h.link->Discover();
    ASSERT_TRUE(h.RunUntil([&] { return !h.statuses.empty(); }));
    EXPECT_EQ(h.statuses, std::vector<int>{ST_NO_DEVICE});
    EXPECT_EQ(h.view.messages, c.messages);
  }
}

// ---- Chip switch -------------------------------------------------------------

TEST(SwitchChip, EepromButtonsAndTablesFollowTheChip) {
  // Covers all fourteen catalogue types, 0 to 13.
  for (int type = 0; type < 14; ++type) {
    SCOPED_TRACE("IC_type " + std::to_string(type));
    OperationsHarness h({.IC_type = type});
    // Different seeds give the write and read buffers distinct contents at 0x9000, so each EEPROM
    // table shows which buffer it was taken from.
    const auto to_write = Pattern(2048, 1);
    const auto read_back = Pattern(2048, 2);
    std::copy(to_write.begin(), to_write.end(), h.buffers->write.buffer.begin() + 0x9000);
    std::copy(read_back.begin(), read_back.end(), h.buffers->read.begin() + 0x9000);

    // SwitchChip is called without a connection. The view must change from the chip type alone.
    h.operations->SwitchChip();
    EXPECT_EQ(h.view.page_switches, 1);
    EXPECT_EQ(h.view.Enabled(kWriteEeprom), HasEeprom(type));
    EXPECT_EQ(h.view.Enabled(kReadEeprom), HasEeprom(type));
    // Only type 0 has its configuration-write button disabled by the switch; every other type
    // leaves that button untouched.
    EXPECT_EQ(h.view.Enabled(kWriteConfig), type == 0 ? std::optional<bool>(false) : std::nullopt);
    if (type == 5 || type == 7) {
      // Their EEPROM lives in the flash buffers.
      EXPECT_EQ(h.view.tables[workstation::operations::EepromTable::kWrite], to_write);
      EXPECT_EQ(h.view.tables[workstation::operations::EepromTable::kRead], read_back);
    } else {
      // Types 10 and above have EEPROM but no tables here, since only types 5 and 7 take their
      // tables from the flash buffers.
      EXPECT_TRUE(h.view.tables.empty());
    }
  }
}

TEST(SwitchChip, TypeOutsideTheCatalogueChangesNothing) {
  OperationsHarness h({.IC_type = 0});
  // Setting the type after construction, to one past the last catalogue entry, makes SwitchChip
  // return without any page switch, button change or table.
  h.state.IC_type = 14;
  h.operations->SwitchChip();
  EXPECT_EQ(h.view.page_switches, 0);
  EXPECT_TRUE(h.view.enabled.empty());
  EXPECT_TRUE(h.view.tables.empty());
}

// ---- One-click write --------------------------------------------------------

TEST(OneClickWrite, ProgramsAndVerifiesEveryChip) {
  for (int type = 0; type < 14; ++type) {
    SCOPED_TRACE("IC_type " + std::to_string(type));
    const auto h = Connected({.IC_type = type});
    // The length grows with the type, so each chip writes a different amount; for example type 13
    // writes 700 + 61·13 = 1493 bytes. The type also seeds the pattern.
    const auto image = Pattern(700 + 61 * static_cast<std::size_t>(type), static_cast<std::uint8_t>(type));
    h->Open(image);

    h->operations->OneClickWrite();
    ASSERT_TRUE(h->RunToEnd());

    EXPECT_EQ(h->view.last_message(), "芯片烧录成功!");
    EXPECT_EQ(h->view.picture(), ResultPicture::kOk);
    EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
    const auto flash = h->Flash();
    // FlashHolds checks the image's bytes. The next check requires every byte after the image to
    // still read 0xFF.
    EXPECT_TRUE(FlashHolds(flash, image));
    EXPECT_TRUE(std::all_of(flash.begin() + static_cast<std::ptrdiff_t>(image.size()), flash.end(),
                            [](std::uint8_t byte) { return byte == 0xFF; }));
    // The read buffer pane shows the read-back, which for a good chain equals the image.
    EXPECT_EQ(h->view.panes[workstation::operations::BufferPane::kReadBuffer], common::hex::HexDump(image));
    EXPECT_EQ(h->view.finished, 1);
    // The finish routine hides the bar, and its exit command is the last one the adapter receives.
    EXPECT_FALSE(h->view.progress_shown());
    EXPECT_EQ(LastCommand(*h), CMD_EXIT_PROG);
    for (const int id : {kWriteFlash, kOpenFile, kReadFlash, kReadConfig, kPower3V, kPower5V, kPowerOff, kTrimToggle}) {
      EXPECT_EQ(h->view.Enabled(id), true) << id;
    }
    EXPECT_EQ(h->view.Enabled(kWriteEeprom), HasEeprom(type));
    EXPECT_EQ(h->view.Enabled(kReadEeprom), HasEeprom(type));
    // After a one-click write the configuration-write button ends disabled for every type, even
    // those whose chip switch leaves it alone.
    EXPECT_EQ(h->view.Enabled(kWriteConfig), false);

    // Chips without a main password get 0, never what CMD_READY left in OUT[2].
    const auto erases = h->adapter->Sent(CMD_ERASE_MAIN);
    ASSERT_FALSE(erases.empty());
    // 0xA5 is the main password the simulated chips of types 10 to 13 report in their
    // configuration read-back, the "MAIN PASSWORD : a5" line in MessagesOfEachFamily.
    EXPECT_EQ(erases.front()[2], type >= 10 ? 0xA5 : 0x00);
  }
}

TEST(OneClickWrite, ButtonDisablesTheOperationsAndShowsTheBusyPicture) {
  const auto h = Connected({.IC_type = 7});
  h->Open(Pattern(200));
  // These checks run before the harness loop, so they see the state the click itself leaves: all
  // eleven buttons disabled and only the busy picture.
  h->operations->OneClickWrite();
  for (const int id : {kWriteFlash, kOpenFile, kReadFlash, kWriteConfig, kReadConfig, kPower3V, kPower5V, kPowerOff,
                       kTrimToggle, kWriteEeprom, kReadEeprom}) {
    EXPECT_EQ(h->view.Enabled(id), false) << id;
  }
  EXPECT_EQ(h->view.pictures, std::vector<ResultPicture>{ResultPicture::kBusy});
  ASSERT_TRUE(h->RunToEnd());
  // Once the chain ends, exactly one more picture has been shown: OK.
  EXPECT_EQ(h->view.pictures, (std::vector<ResultPicture>{ResultPicture::kBusy, ResultPicture::kOk}));
  // The bar runs through the write's 200 bytes, then again through the
  // read-back's, and the finish routine takes it away.
  const auto& progress = h->view.progress;
  // The read-back's first state, 0 of 200, splits the recorded progress into the write phase and
  // the read phase.
  const auto read_start = std::find(progress.begin(), progress.end(), Progress{Operation::kRead, 0, 200});
  ASSERT_NE(read_start, progress.end());
  EXPECT_EQ(progress.front(), (Progress{Operation::kWrite, 0, 200}));
  // The write reaches its full 200 before the read-back starts, and the read reaches 200 just
  // before the finish routine hides the bar.
  EXPECT_EQ(*(read_start - 1), (Progress{Operation::kWrite, 200, 200}));
  EXPECT_EQ(*(progress.end() - 2), (Progress{Operation::kRead, 200, 200}));
  EXPECT_EQ(progress.back(), Progress::Hidden());
  const auto of = [](Operation operation) {
    return [operation](const Progress& state) { return state.operation == operation && state.total == 200; };
  };
  // Every state in a phase belongs to that phase's operation with a total of 200. The last entry,
  // the hidden state, is left out.
  EXPECT_TRUE(std::all_of(progress.begin(), read_start, of(Operation::kWrite)));
  EXPECT_TRUE(std::all_of(read_start, progress.end() - 1, of(Operation::kRead)));
  const auto by_done = [](const Progress& a, const Progress& b) { return a.done < b.done; };
  // is_sorted allows equal neighbours, so repeated reports of the same count pass. A count that
  // goes backwards fails.
  EXPECT_TRUE(std::is_sorted(progress.begin(), read_start, by_done));
  EXPECT_TRUE(std::is_sorted(read_start, progress.end() - 1, by_done));
}

// The read-back, erase and configuration stage of each family, then the
// write and its verification, line by line. The simulated chips leave the
// factory with their words at 0 except the documented presets.
TEST(OneClickWrite, MessagesOfEachFamily) {
  // The lines type 11 shows after its type read-back line. They are shared here so that the type
  // 11 row stays readable.
  const Lines mcu02_read_back = {
      "读回VD15：0x80,VD15的反码：0x7f",
      "读回配置字0,10,11: 0x00  0xa5  0x00",
      "读回配置字1-6: 0x00 0x00 0x00 0x00 0x00 0x00",
      "读回配置字7-9: 0x00 0x02 0x00",
      "读回配置字12,13: 0x00 0x00",
      "读回配置字取反码1-6: 0xff 0xff 0xff 0xff 0xff 0xff",
      "读回配置字取反码7-9: 0xff 0xfd 0xff",
      "读回配置字取反码12,13: 0xff 0xff",
      "编程器:读回CRC1: 0x00",
      "编程器:读回CRC2: 0x00",
      "编程器:读回CRC3: 0x00",
      "编程器:读回CRC4: 0x00",
      "编程器:读回CRC5: 0x00",
      "编程器:读回CRC6: 0x00",
      "编程器:读回CRC7: 0x00",
      "编程器:读回CRC8: 0x0e",
      "编程器:读回CRC9: 0x00",
      "编程器:读回CRC12: 0x00",
      "编程器:读回CRC13: 0x00",
      "编程器:读回CRC0: 0x00",
      "编程器:读回CRC10: 0x72",
      "编程器:读回CRC11: 0x00",
      "配置字CRC以及反码校验正确!",
  };
  // The CRC tail shared by types 2, 4 and 7.
  const Lines four_crcs = {"编程器:读回CRC1: 0x00", "编程器:读回CRC2: 0x00", "编程器:读回CRC3: 0x00",
                           "编程器:读回CRC4: 0x00", "配置字CRC校验正确!"};
  struct Family {
    int type;
    Lines read_back;  // after the programming-mode line
    bool cfg0_stage;  // the stage writes CFG0 alone
    // Only type 0 fills this. The cfg0 rows build their stage in the loop from the page's CFG0
    // byte, and the other rows have no stage between the erase and the write.
    Lines zq3120_stage{};
  };
  const Family families[] = {
      {0,
       {"编程器:读回配置字: 0x00 0x87 0x00 ", "编程器:读回CRC1: 0x9c", "编程器:读回CRC2: 0x00", "配置字CRC校验正确!"},
       false,
       // The page keeps the chip's words 0 and 1 by default; CFG2 defaults to 7.
       {"编程器:写入配置字: 锁定 锁定 0x07", "编程器:读回配置字: 0x00 0x87 0x07 ", "编程器:读回CRC1: 0x9c",
        "编程器:读回CRC2: 0x15", "配置字CRC校验正确!", "写入配置字正确!"}},
      {1,
       {"编程器:读回配置字0: 0x00", "编程器:读回配置字1-6:0x00 0x00 0x00 0x00 0x00 0x00", "编程器:读回CRC1: 0x00",
        "编程器:读回CRC2: 0x00", "编程器:读回CRC3: 0x00", "配置字CRC校验正确!"},
       true},
      {2, Join({{"读回配置字0: 0x00", "读回配置字1-8:0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00"}, four_crcs}), true},
      {4, Join({{"读回配置字0: 0x00", "读回配置字1-9:0x00 0x00 0x00 0x00 0x02 0x00 0x00 0x00 0x00"}, four_crcs}), true},
      {7, Join({{"读回配置字0: 0x00", "读回配置字1-9:0x00 0x00 0x00 0x00 0x01 0x00 0x00 0x00 0x00"}, four_crcs}), true},
      {8,
       {"读回配置字0: 0x00", "读回配置字1-7:0x01 0x00 0x00 0x00 0x00 0x00 0x00",
        "读回配置字取反码1-7:0xfe 0xff 0xff 0xff 0xff 0xff 0xff", "编程器:读回CRC1: 0x07", "编程器:读回CRC2: 0x00",
        "编程器:读回CRC3: 0x00", "编程器:读回CRC4: 0x00", "编程器:读回CRC5: 0x00", "编程器:读回CRC6: 0x00",
        "编程器:读回CRC7: 0x00", "配置字CRC校验正确!"},
       true},
      {11, Join({{"读回IC_TYPE：0x0b,IC_TYPE的反码：0xf4"}, mcu02_read_back, {"MAIN PASSWORD : a5"}}), false},
      {13,
       {"读回配置字0,30:0x00  0xa5", "读回配置字1-6: 0x00 0x00 0x00 0x00 0x00 0x00",
        "读回配置字7-12:0x00 0x00 0x00 0x00 0x01 0x00", "读回配置字13~18: 0x00 0x00 0x00 0x00 0x00 0x00",
        "读回配置字19~25: 0x00 0x00 0x00 0x00 0x00 0x00 0x00", "读回配置字反码1-6: 0xff 0xff 0xff 0xff 0xff 0xff",
        "读回配置字反码7-12:0xff 0xff 0xff 0xff 0xfe 0xff", "读回配置字反码13-18: 0xff 0xff 0xff 0xff 0xff 0xff",
        "读回配置字反码19-25: 0xff 0xff 0xff 0xff 0xff 0xff 0xff", "配置字CRC以及反码校验正确!", "MAIN PASSWORD : a5"},
       false},
  };
  for (const Family& family : families) {
    SCOPED_TRACE("IC_type " + std::to_string(family.type));
    const auto h = Connected({.IC_type = family.type});
    const auto image = Pattern(300);
    h->Open(image);
    // The stage lines go between the erase line and the write. Types 11 and 13 have none.
    Lines stage = family.zq3120_stage;
    if (family.cfg0_stage) {
      // The byte the page would write as CFG0 with default settings. The chain must write it and
      // read it back unchanged.
      const std::uint8_t cfg0 = h->pages.ConfigStage(family.type, {}).at(0);
      stage = {"编程器:写入配置字0: " + Hex(cfg0), "编程器:读回配置字0: " + Hex(cfg0), "配置字0正确!"};
    }
    h->operations->OneClickWrite();
    ASSERT_TRUE(h->RunToEnd());
    // Types from 2 on also confirm that the target entered programming mode; types 0 and 1 show
    // only the ready line.
    const Lines ready = family.type >= 2 ? Lines{"编程器就绪!", "进入烧录模式成功!"} : Lines{"编程器就绪!"};
    // The whole list in order: ready, the family's read-back, the erase, the stage, then the write
    // and its verification.
    EXPECT_EQ(h->view.messages,
              Join({ready, family.read_back, {"擦除Mainblock完成!"}, stage, WrittenAndVerified(image)}));
  }
}

TEST(OneClickWrite, EnglishTexts) {
  const auto h = Connected({.IC_type = 8, .language = Language::kEnglish});
  const auto image = Pattern(300);
  h->Open(image);
  // The same CFG0 source as the Chinese rows, but the English texts print it under other labels.
  const std::uint8_t cfg0 = h->pages.ConfigStage(8, {}).at(0);
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  // In English the read line carries no length, unlike the Chinese "读取N字节……".
  EXPECT_EQ(h->view.messages, (Lines{"Programmer is ready!",
                                     "Enter Debug Mode OK!",
                                     "Read Config0: 0x00",
                                     "Read Config1-7:0x01 0x00 0x00 0x00 0x00 0x00 0x00",
                                     "Config Inverse Code1-7:0xfe 0xff 0xff 0xff 0xff 0xff 0xff",
                                     "Config CRC1: 0x07",
                                     "Config CRC2: 0x00",
                                     "Config CRC3: 0x00",
                                     "Config CRC4: 0x00",
                                     "Config CRC5: 0x00",
                                     "Config CRC6: 0x00",
                                     "Config CRC7: 0x00",
                                     "Config CRC Check OK!",
                                     "Erase Mainblock OK!",
                                     "CFG0 TO Write: " + Hex(cfg0),
                                     "CFG0 OF Reading Back: " + Hex(cfg0),
                                     "CFG0 OK!",
                                     "Start to Write Mainblock：",
                                     "The bytes to write 300",
                                     "Write Mainblock Finished!",
                                     "Start to Read Mainblock：",
                                     "Length to Read……",
                                     "Finish Reading Mainblock!",
                                     "Value of CheckSum：" + Checksum(image, true),
                                     "-------------------Check Start------------------",
                                     "The Num Of Err Bytes :    0",
                                     "-------------------Check End------------------",
                                     "Program OK!"}));
}

// One failing chain. `tail` is compared with the last lines shown. `chip` of -1 leaves the setup's
// default; other values make the simulated target a different type from IC_type.
struct FailureCase {
  const char* what;
  int type;
  Lines tail;  // the last lines of the message list
  sim::Faults faults{};
  Tamper tamper{};
  int chip = -1;
};

// Each builder sets one flag of a default sim::Faults, so a case injects exactly one fault.
sim::Faults ProgFail() {
  sim::Faults faults;
  faults.prog_fail = true;
  return faults;
}
sim::Faults BadConfig() {
  sim::Faults faults;
  faults.bad_config = true;
  return faults;
}
sim::Faults RefuseFlash() {
  sim::Faults faults;
  faults.refuse_flash = true;
  return faults;
}
sim::Faults CorruptRead(std::uint32_t address) {
  sim::Faults faults;
  faults.corrupt_read_at = address;
  return faults;
}
sim::Faults PowerFail() {
  sim::Faults faults;
  faults.power_fail = true;
  return faults;
}

// Each row of the failure table: the chain stops with its message, the
// finish routine sends CMD_EXIT_PROG and the result picture shows NG.
TEST(OneClickWrite, EveryFailureEndsWithItsMessageAndTheNgPicture) {
  // Zeroing byte 2 of the erase answer makes the erase read as refused. The same tamper is shared
  // by the rows for types 5, 7 and 9.
  const Tamper refuse_erase = ChangeAnswer(CMD_ERASE_MAIN, [](Report& answer) { answer[2] = 0; });
  const FailureCase cases[] = {
      {"target stays out of programming mode", 2, {"编程器就绪!", "进入烧录模式失败!"}, ProgFail()},
      {"target stays out of programming mode", 13, {"编程器就绪!", "进入烧录模式失败!"}, ProgFail()},
      // ZQ3120 goes on after a bad read-back CRC; its configuration stage stops.
      {"bad configuration CRC", 0, {"编程器:读回CRC2: 0x15", "配置字CRC校验错误!"}, BadConfig()},
      {"bad configuration CRC", 1, {"编程器:读回CRC3: 0x00", "配置字CRC校验错误!"}, BadConfig()},
      {"bad configuration CRC", 4, {"编程器:读回CRC4: 0x00", "配置字CRC校验错误!"}, BadConfig()},
      {"bad configuration CRC", 8, {"编程器:读回CRC7: 0x00", "配置字CRC校验错误!"}, BadConfig()},
      {"bad configuration CRC", 11, {"编程器:读回CRC11: 0x00", "配置字CRC以及反码校验错误!"}, BadConfig()},
      {"bad configuration CRC",
       13,
       {"读回配置字反码19-25: 0xff 0xff 0xff 0xff 0xff 0xff 0xff", "配置字CRC以及反码校验错误!"},
       BadConfig()},
      {"another chip type answers",
       11,
       {"编程器:读回CRC11: 0x00", "IC_TYPE芯片类型不对，请检查连接的芯片是否正确!"},
       {},
       {},
       10},
      {"another chip type answers",
       8,
       {"编程器:读回ICTYPE: 0x09,ICTYPE反码:0xf6", "ICTYPE不正确，请确认选择的芯片类型是否正确！"},
       {},
       {},
       9},
      {"the adapter reports a command CRC or acknowledge error",
       13,
       {"烧录器发送指令crc或者ack错误!"},
       {},
       ChangeAnswer(CMD_READ_CONFIG, [](Report& answer) { answer[54] = 2; })},
      {"ZQ3120 word 1 wrong while the page keeps the chip's words",
       0,
       {"编程器:读回配置字: 0x00 0x47 0x00 ", "配置字1错误！"},
       {},
       ChangeAnswer(CMD_READ_CONFIG, [](Report& answer) { answer[3] = 0x47; })},
      {"main-block erase refused", 5, {"擦除Mainblock命令CRC出错!"}, {}, refuse_erase},
      {"main-block erase refused", 7, {"擦除Mainblock命令CRC出错!"}, {}, refuse_erase},
      {"main-block erase refused", 9, {"擦除Mainblock命令CRC出错!"}, {}, refuse_erase},
      // The chip refuses an erase that does not carry its own main password.
      {"main-block erase with a wrong password",
       10,
       {"MAIN PASSWORD : 5a", "擦除Mainblock命令CRC出错!"},
       {},
       ChangeAnswer(CMD_READ_CONFIG, [](Report& answer) { answer[39] = 0x5A; })},
      {"CFG0 reads back differently",
       4,
       {"配置字0错误!"},
       {},
       ChangeAnswer(CMD_WRITE_CFG0, [](Report& answer) { answer[3] ^= 0xFF; })},
      {"ZQ3120 stage reads back differently",
       0,
       {"配置字CRC校验正确!", "写入配置错误!"},
       {},
       ChangeAnswer(CMD_WRITE_CONFIG, [](Report& answer) { answer[14] ^= 0x01; })},
      {"adapter refuses the flash data", 3, {"编程器:写flash crc出错!"}, RefuseFlash()},
      {"read blocks marked bad",
       6,
       {"编程器:读FLASH CRC 出错，请重新连接烧录！"},
       {},
       [](const Report& command, Report& answer) {
         // Only block requests get kReadRefused's three bytes written over bytes 1 to 3 of their
         // answers. The header's answer is unchanged, so the read starts and then fails on its
         // blocks.
         if (IsBlockRequest(command, CMD_READ_FLASH)) std::copy_n(kReadRefused, 3, answer.begin() + 1);
         return true;
       }},
      // Pattern byte 0x100 is 0x05; the chip reads it back inverted.
      {"read-back differs from the image",
       12,
       {"编程器:读FLASH CHECK出错，请重新连接烧录！", "首个不同地址：0x0100，写入0x05，读出0xFA"},
       CorruptRead(0x100)},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", IC_type " + std::to_string(c.type));
    // Faults, tamper and target type come from the row. Rows without a tamper pass an empty
    // Tamper.
    const auto h = Connected({.IC_type = c.type, .faults = c.faults, .chip = c.chip});
    h->adapter->set_tamper(c.tamper);
    h->Open(Pattern(500));

    h->operations->OneClickWrite();
    ASSERT_TRUE(h->RunToEnd());

    // Only the ending is pinned, since the lines before it depend on the family.
    EXPECT_EQ(h->view.Tail(c.tail.size()), c.tail);
    EXPECT_FALSE(h->view.Shows("芯片烧录成功!"));
    EXPECT_EQ(h->operations->outcome(), OperationOutcome::kFailed);
    // The first picture is the click's busy picture, and the last is NG.
    EXPECT_EQ(h->view.pictures.front(), ResultPicture::kBusy);
    EXPECT_EQ(h->view.picture(), ResultPicture::kNg);
    EXPECT_EQ(h->view.finished, 1);
    EXPECT_EQ(LastCommand(*h), CMD_EXIT_PROG);
    // The write button is given back even after a failure.
    EXPECT_EQ(h->view.Enabled(kWriteFlash), true);
  }
}

// A read-back that differs names where, in the page's language: the link's
// comparison while it reads, and the page's count when the read is done.
TEST(OneClickWrite, VerificationNamesTheFirstDifference) {
  // The simulated chip returns the byte at 0x1C5 inverted, 0xCA read as 0x35. The link notices
  // while it reads and reports a single difference.
  const auto h = Connected({.IC_type = 3, .faults = CorruptRead(0x1C5), .language = Language::kEnglish});
  const auto image = Pattern(600);  // byte 0x1C5 is 0xCA
  h->Open(image);
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  EXPECT_EQ(h->view.Tail(2), (Lines{"Read FLASH CHECK Err.Please check the connection！",
                                    "First difference at 0x01C5: wrote 0xCA, read 0x35"}));
  EXPECT_EQ(h->view.differences, (std::vector<workstation::link::ByteDifference>{{0x1C5, 0xCA, 0x35}}));

  // A read done with bytes that differ, as the page would have them if
  // nothing had compared them on the way: its count names the first.
  h->Forget();
  // From here the read is driven by hand. HandleStatus receives the read's start and end statuses
  // directly, so nothing compares bytes while they arrive and only the page's own count runs at
  // ST_READ_DONE.
  h->state.language = Language::kChinese;
  h->operations->OneClickWrite();
  h->operations->HandleStatus({ST_READ_START});
  std::copy(image.begin(), image.end(), h->buffers->read.begin());
  // Two bytes are made to differ, 0x80 and 0x200. The count says 2, and the named address is the
  // lower one, 0x80, where the image holds 0x80.
  h->buffers->read[0x80] = 0x00;
  h->buffers->read[0x200] = 0x00;
  h->operations->HandleStatus({ST_READ_DONE});
  EXPECT_EQ(h->view.Tail(5),
            (Lines{"共发现    2个单元不对!", "首个不同地址：0x0080，写入0x80，读出0x00",
                   "-------------------效验结束------------------", "芯片烧录失败！", "请检查跳线连接及芯片状态"}));
  EXPECT_EQ(h->view.picture(), ResultPicture::kNg);
}

// Checks that only some chips make: the others go on to a good write.
TEST(OneClickWrite, ChipsWithoutTheCheckGoOnToAGoodWrite) {
  struct Case {
    const char* what;
    int type;
    std::string shown;  // on the way
    sim::Faults faults{};
    Tamper tamper{};
  };
  // Each row injects a fault or answer that another family would stop on. For these types the
  // chain must still end with a good write.
  const Case cases[] = {
      {"ZQ3120 is not asked whether it entered programming mode", 0, "编程器就绪!", ProgFail()},
      {"ZQ3101 is not asked whether it entered programming mode", 1, "编程器就绪!", ProgFail()},
      {"ZQ3150 goes on whatever its erase answer says",
       3,
       "擦除Mainblock完成!",
       {},
       ChangeAnswer(CMD_ERASE_MAIN, [](Report& answer) { answer[2] = 0; })},
      {"ZQ3120 word 1 wrong while the page replaces it",
       0,
       "配置字1错误！",
       {},
       ChangeAnswer(CMD_READ_CONFIG, [](Report& answer) { answer[3] = 0x47; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto h = Connected({.IC_type = c.type, .faults = c.faults});
    h->adapter->set_tamper(c.tamper);
    // For the type 0 tamper row the lock setting is turned off and the configuration page
    // reloaded. The page then writes its own words 0 and 1, so the wrong word 1 read back is
    // reported but replaced.
    if (c.type == 0 && c.tamper) {
      // The lock off: the page's own words 0 and 1 are written.
      h->parameters.WriteIniInt("ZQ3120CFGS", "m_check_lock", 0);
      h->pages.Load(0, workstation::chippages::PageKind::kConfiguration, h->parameters);
    }
    const auto image = Pattern(400);
    h->Open(image);
    h->operations->OneClickWrite();
    ASSERT_TRUE(h->RunToEnd());
    // The fault's line must appear on the way, and the chain still ends successful with the image
    // in flash.
    EXPECT_TRUE(h->view.Shows(c.shown));
    if (c.type == 0 && c.tamper) {
      EXPECT_TRUE(h->view.Shows("编程器:写入配置字: 0x0f 0x87 0x07"));  // the page's defaults
    }
    EXPECT_EQ(h->view.last_message(), "芯片烧录成功!");
    EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
    EXPECT_TRUE(FlashHolds(h->Flash(), image));
  }
}

// ---- Transfers that lose their answers ---------------------------------------
// Answers are lost on purpose and the wait for each ends at once, so every
// count below is what the loss causes, whatever the machine's speed.

TEST(TransferTimeouts, FlashWriteGivesUpAfterFiveAttempts) {
  const auto h = Connected({.IC_type = 2});
  // Every answer carrying the flash-write code is lost, the header's included, so no attempt gets
  // past its first report.
  h->Lose([](const Report&, const Report& answer) { return answer[1] == CMD_WRITE_FLASH; });
  h->Open(Pattern(500));
  h->operations->OneClickWrite();
  // The device still waits for the image and takes CMD_EXIT_PROG for data.
  ASSERT_TRUE(h->RunToFinish());
  // Each attempt restarts the write with its start and length lines. After the fifth the chain
  // gives up with the timeout line and the kTimedOut outcome.
  EXPECT_EQ(h->view.Count("编程器:写器件开始："), 5);
  EXPECT_EQ(h->view.Count("写入500字节……"), 5);
  // Exactly five headers are sent, one per attempt.
  EXPECT_EQ(h->adapter->Sent(CMD_WRITE_FLASH).size(), 5U);
  EXPECT_EQ(h->view.last_message(), "等待数据超时!");
  EXPECT_EQ(h->operations->outcome(), OperationOutcome::kTimedOut);
  EXPECT_EQ(h->view.picture(), ResultPicture::kNg);
  EXPECT_EQ(LastCommand(*h), CMD_EXIT_PROG);
}

TEST(TransferTimeouts, FlashReadGivesUpAfterFiveAttempts) {
  const auto h = Connected({.IC_type = 11, .language = Language::kEnglish});
  // Only block requests lose their answers; the read's header is still answered. The write goes
  // through once and the read is tried five times.
  h->Lose([](const Report& command, const Report&) { return IsBlockRequest(command, CMD_READ_FLASH); });
  h->Open(Pattern(500));
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  EXPECT_EQ(h->view.Count("Start to Write Mainblock："), 1);
  EXPECT_EQ(h->view.Count("Start to Read Mainblock："), 5);
  EXPECT_EQ(h->view.last_message(), "Waiting for data timeout!");
  EXPECT_EQ(h->operations->outcome(), OperationOutcome::kTimedOut);
  EXPECT_EQ(h->view.picture(), ResultPicture::kNg);
  EXPECT_EQ(LastCommand(*h), CMD_EXIT_PROG);
}

TEST(TransferTimeouts, OneLostAnswerCostsOneAttempt) {
  const auto h = Connected({.IC_type = 2});
  // The write's answers: the header's, then one per 64-byte piece; the
  // second piece's goes missing once.
  h->Lose([writes = 0](const Report&, const Report& answer) mutable {
    // The counter lives in the mutable lambda, so only the third flash-write answer is lost:
    // header, first piece, then the second piece. The retry succeeds, giving two start lines and a
    // good image.
    return answer[1] == CMD_WRITE_FLASH && ++writes == 3;
  });
  const auto image = Pattern(500);
  h->Open(image);
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  EXPECT_EQ(h->view.Count("编程器:写器件开始："), 2);
  EXPECT_EQ(h->view.last_message(), "芯片烧录成功!");
  EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
  EXPECT_TRUE(FlashHolds(h->Flash(), image));
}

TEST(TransferTimeouts, EepromWriteGivesUpAtTheFirstLostAnswer) {
  const auto h = Connected({.IC_type = 7});
  // Header answered, data reports not.
  h->Lose([](const Report& command, const Report& answer) {
    // The header's answer passes. The answer to the first data report, whose byte 1 is not the
    // EEPROM-write code, is lost.
    return answer[1] == CMD_WRITE_EEPROM && command[1] != CMD_WRITE_EEPROM;
  });
  // All zeros make every data byte 0x00, which the check of the data report's byte 1 below relies
  // on.
  std::fill_n(workstation::images::EepromWriteData(*h->buffers, 7).begin(), 1024, std::uint8_t{0x00});
  h->operations->WriteEeprom();
  ASSERT_TRUE(h->RunToFinish());
  // The EEPROM write makes a single attempt; one start line and no retry.
  EXPECT_EQ(h->view.Count("编程器:开始写EEPROM"), 1);
  EXPECT_EQ(h->view.last_message(), "等待数据超时!");
  EXPECT_EQ(h->operations->outcome(), OperationOutcome::kTimedOut);
  const auto received = h->adapter->received();
  ASSERT_GE(received.size(), 3U);
  // Header, one data report, then the finish routine's exit.
  EXPECT_EQ(received[received.size() - 3][1], CMD_WRITE_EEPROM);
  EXPECT_EQ(received[received.size() - 2][1], 0x00);
  EXPECT_EQ(received.back()[1], CMD_EXIT_PROG);
}

// ---- Reloading the image ---------------------------------------------------------

TEST(Reload, SecondClickProgramsTheFileAsItIsNow) {
  struct Case {
    int type;
    std::string checksum_text;
    bool upper;
  };
  // Types 2 and 13 print the opened file's sum in lower and upper case; type 8 prints it in
  // English, in lower case.
  for (const Case& c : {Case{2, "打开文件的CheckSum值为：", false}, Case{13, "打开文件的CheckSum值为：", true},
                        Case{8, "CheckSum Value：", false}}) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type});
    const auto opened = Pattern(1000, 1);
    const auto edited = Pattern(1500, 9);
    h->Open(opened);
    // The file on disk changes after it was opened: 1000 bytes seed 1 become 1500 bytes seed 9.
    h->WriteFile("image.bin", edited);

    // The click right after opening programs what was opened.
    h->operations->OneClickWrite();
    ASSERT_TRUE(h->RunToEnd());
    EXPECT_TRUE(FlashHolds(h->Flash(), opened));
    EXPECT_FALSE(std::any_of(h->view.messages.begin(), h->view.messages.end(),
                             [&](const std::string& line) { return line.starts_with(c.checksum_text); }));

    h->Forget();
    // The second click reads the file as it now is. It prints the new sum, writes 1500 bytes,
    // updates the write pane and keeps the file marked loaded.
    h->operations->OneClickWrite();
    ASSERT_TRUE(h->RunToEnd());
    EXPECT_TRUE(FlashHolds(h->Flash(), edited));
    EXPECT_TRUE(h->view.Shows(c.checksum_text + Checksum(edited, c.upper)));
    EXPECT_TRUE(h->view.Shows("写入1500字节……"));
    EXPECT_EQ(h->view.panes[workstation::operations::BufferPane::kWriteBuffer], common::hex::HexDump(edited));
    EXPECT_EQ(h->view.last_message(), "芯片烧录成功!");
    EXPECT_TRUE(h->buffers->write.file_loaded);
  }
}

TEST(Reload, RefusedImageIsStillProgrammedWhole) {
  struct Case {
    int type;
    Language language;
    std::size_t size;
    std::string box;
    std::string done;
  };
  for (const Case& c :
       {Case{1, Language::kChinese, 9000, "ZQ3101A不支持超过8k的文件!", "芯片烧录成功!"},
        Case{8, Language::kEnglish, 16321, "ZQ4902AM Error!The size of the file exceeds 16k!", "Program OK!"}}) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type, .language = c.language});
    h->Open(Pattern(100));
    h->operations->OneClickWrite();
    ASSERT_TRUE(h->RunToEnd());
    h->Forget();
    // 9000 bytes for type 1 and 16321 for type 8 are larger than the message box says these chips
    // take.
    const auto too_large = Pattern(c.size, 3);
    h->WriteFile("image.bin", too_large);
    h->operations->OneClickWrite();
    ASSERT_TRUE(h->RunToEnd());
    // The only box is the size message. The chain still writes the whole file and succeeds, while
    // the buffer is left unloaded with a checksum of 0.
    EXPECT_EQ(h->view.boxes, Lines{c.box});
    EXPECT_EQ(h->view.last_message(), c.done);
    EXPECT_TRUE(FlashHolds(h->Flash(), too_large));
    EXPECT_FALSE(h->buffers->write.file_loaded);
    EXPECT_EQ(h->buffers->write.checksum, 0U);
    EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
  }
}

TEST(Reload, EmptyImageOfZq3120IsAcceptedAndWritesNothing) {
  const auto h = Connected({.IC_type = 0});
  h->Open(Pattern(10));
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  h->Forget();
  // 32 bytes of 0xFF. The page accepts them without a box, prints the sum 0xffffffff, and writes
  // and reads zero bytes.
  h->WriteFile("image.bin", std::vector<std::uint8_t>(32, 0xFF));
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  EXPECT_TRUE(h->view.boxes.empty());
  EXPECT_TRUE(h->view.Shows("打开文件的CheckSum值为：0xffffffff"));
  EXPECT_TRUE(h->view.Shows("写入0字节……"));
  EXPECT_TRUE(h->view.Shows("读取0字节……"));
  // The newest write state must show 100 percent even though nothing was written.
  const auto last_write = std::find_if(h->view.progress.rbegin(), h->view.progress.rend(),
                                       [](const Progress& state) { return state.operation == Operation::kWrite; });
  ASSERT_NE(last_write, h->view.progress.rend());
  EXPECT_EQ(last_write->Percent(), 100) << "a write of nothing still ends with a full bar";
  EXPECT_EQ(h->view.Tail(3),
            (Lines{"共发现    0个单元不对!", "-------------------效验结束------------------", "芯片烧录成功!"}));
  const auto headers = h->adapter->Sent(CMD_WRITE_FLASH);
  ASSERT_EQ(headers.size(), 1U);
  // A single header with both length bytes zero; no data report follows.
  EXPECT_EQ(Parameters(headers[0], 2), (std::vector<std::uint8_t>{0, 0}));
}

// ---- Plain flash read ----------------------------------------------------------

TEST(ReadFlash, RequestsTheChipsReadLength) {
  struct Case {
    int type;
    std::uint32_t length;
    Language language = Language::kChinese;
  };
  // The length each type reads. Types 2 and 4 share 32704, and type 13 is also checked in English.
  for (const Case& c :
       {Case{0, 16382}, Case{1, 8191}, Case{2, 32704}, Case{4, 32704}, Case{3, 16320}, Case{7, 30656}, Case{10, 64511},
        Case{11, 49151}, Case{12, 32767}, Case{13, 16384}, Case{13, 16384, Language::kEnglish}}) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type, .language = c.language});
    // Read right after connecting, with no image opened. The click alone disables all eleven
    // buttons.
    h->operations->ReadFlash();
    for (const int id : {kReadFlash, kOpenFile, kWriteFlash, kWriteConfig, kReadConfig, kPower3V, kPower5V, kPowerOff,
                         kTrimToggle, kWriteEeprom, kReadEeprom}) {
      EXPECT_EQ(h->view.Enabled(id), false) << id;
    }
    ASSERT_TRUE(h->RunToEnd());

    const bool english = c.language == Language::kEnglish;
    // The English line carries no length, so only the Chinese run checks the number.
    EXPECT_TRUE(h->view.Shows(english ? "Length to Read……" : "读取" + std::to_string(c.length) + "字节……"));
    std::vector<Report> blocks;
    for (const Report& report : h->adapter->Sent(CMD_READ_FLASH)) {
      // The header carries 0xFF and the length's high and low bytes; for example 16382 gives 0xFF,
      // 0x3F, 0xFE. All other reports are block requests.
      if (report[2] == 0xFF) {
        EXPECT_EQ(Parameters(report, 3), (std::vector<std::uint8_t>{0xFF, static_cast<std::uint8_t>(c.length >> 8),
                                                                    static_cast<std::uint8_t>(c.length)}));
      } else {
        blocks.push_back(report);
      }
    }
    // One request per 64 bytes, rounded up. 16382 bytes give 256 requests, the last asking for
    // 16382 − 64·255 = 62 bytes in its byte 2.
    ASSERT_EQ(blocks.size(), (c.length + 63) / 64);
    EXPECT_EQ(std::size_t{blocks.back()[2]}, c.length - 64 * (blocks.size() - 1));
    // rfind at position 0 is a prefix test: the read ends on its checksum line.
    EXPECT_EQ(h->view.last_message().rfind("Value of CheckSum：0x", 0), 0U);
    // A plain read shows no verification lines, only the hidden picture, and still succeeds with
    // one finish.
    EXPECT_FALSE(h->view.Shows("-------------------效验开始------------------"));
    EXPECT_EQ(h->view.pictures, std::vector<ResultPicture>{ResultPicture::kHidden});
    EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
    EXPECT_EQ(h->view.finished, 1);
  }
}

TEST(ReadFlash, ReadsWhatTheChipHolds) {
  const auto h = Connected({.IC_type = 10});
  // 0xFC00 is 64512 bytes, one more than type 10 reads back.
  const auto image = Pattern(0xFC00, 5);
  h->Open(image);
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  // Zeroing the read buffer first shows that the read refills it, both the image part and the 0xFF
  // after it.
  std::fill(h->buffers->read.begin(), h->buffers->read.end(), std::uint8_t{0x00});

  h->Forget();
  h->operations->ReadFlash();
  ASSERT_TRUE(h->RunToEnd());
  // One byte short of the image limit.
  const std::span<const std::uint8_t> expected(image.data(), 64511);
  // The image's first 64511 bytes, then 0xFF for the rest of the buffer.
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), h->buffers->read.begin()));
  EXPECT_TRUE(std::all_of(h->buffers->read.begin() + 64511, h->buffers->read.end(),
                          [](std::uint8_t byte) { return byte == 0xFF; }));
  EXPECT_EQ(h->view.messages, (Lines{"编程器就绪!", "进入烧录模式成功!", "编程器:读器件开始：", "读取64511字节……",
                                     "编程器:读器件完成!", "Value of CheckSum：" + Checksum(expected, true)}));
  EXPECT_EQ(h->view.panes[workstation::operations::BufferPane::kReadBuffer], common::hex::HexDump(expected));
}

// After a one-click write whose read-back failed, "读取Flash" shows what the
// chip holds instead of stopping where it differs from the image written.
TEST(ReadFlash, AfterAFailedReadBackReadsTheWholeChip) {
  // The simulated chip returns the byte at 0x100 inverted. The one-click write fails on its check,
  // as the assertion below confirms.
  const auto h = Connected({.IC_type = 6, .faults = CorruptRead(0x100)});
  const auto image = Pattern(2000);
  h->Open(image);
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  ASSERT_TRUE(h->view.Shows("编程器:读FLASH CHECK出错，请重新连接烧录！"));

  h->Forget();
  h->operations->ReadFlash();
  ASSERT_TRUE(h->RunToEnd());
  // The plain read makes no comparison. It finishes, succeeds, and stores the inverted byte at
  // 0x100 together with the correct bytes after it.
  EXPECT_FALSE(h->view.Shows("编程器:读FLASH CHECK出错，请重新连接烧录！"));
  EXPECT_TRUE(h->view.Shows("编程器:读器件完成!"));
  EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
  EXPECT_EQ(h->buffers->read[0x100], static_cast<std::uint8_t>(~image[0x100]));
  EXPECT_TRUE(std::equal(image.begin() + 0x101, image.end(), h->buffers->read.begin() + 0x101));
}

// ---- Configuration read ----------------------------------------------------------

TEST(ReadConfig, EachFamilyChecksItsReadBack) {
  struct Case {
    const char* what;
    int type;
    Lines tail;
    int chip = -1;
    sim::Faults faults{};
    Tamper tamper{};
  };
  // The rows with a `chip` put a different variant on the target than IC_type names, so the
  // family's bit test fails. The rows with a tamper change only the exit answer.
  const Case cases[] = {
      {"ZQ3150 variant", 3, {"编程器:读回CRC4: 0x00", "配置字CRC校验正确!"}},
      {"ZQ3160 needs word 5 bit 1 set", 4, {"编程器:读回CRC4: 0x00", "配置字CRC校验错误!"}, 3},
      {"ZQ3150 needs word 5 bit 1 clear", 3, {"编程器:读回CRC4: 0x00", "配置字CRC校验错误!"}, 4},
      {"ZQ3106 needs word 5 bit 0 set", 7, {"编程器:读回CRC4: 0x00", "配置字CRC校验错误!"}, 5},
      {"ZQ3120 goes on after a bad CRC", 0, {"编程器:读回CRC2: 0x00", "配置字CRC校验错误!"}, -1, BadConfig()},
      {"ZQ4902AM", 8, {"编程器:读回CRC7: 0x00", "配置字CRC校验正确!"}},
      {"ZQ4802AM16", 9, {"编程器:读回CRC7: 0x00", "配置字CRC校验正确!"}},
      {"MCU02", 10, {"配置字CRC以及反码校验正确!", "读配置完成，具体的测试厂信息有待确认"}},
      {"MCU04", 13, {"配置字CRC以及反码校验正确!", "读配置完成，具体的测试厂信息有待确认"}},
      {"MCU04 with a bad result", 13, {"配置字CRC以及反码校验错误!"}, -1, BadConfig()},
      // A target still in programming mode after the exit is reported from ZQ3150 on.
      {"ZQ3150 stays in programming mode",
       3,
       {"配置字CRC校验正确!", "退出烧录模式失败!"},
       -1,
       {},
       ChangeAnswer(CMD_EXIT_PROG, [](Report& answer) { answer[2] = kInProgrammingMode; })},
      {"ZQ3102 is not asked about its exit",
       2,
       {"编程器:读回CRC4: 0x00", "配置字CRC校验正确!"},
       -1,
       {},
       ChangeAnswer(CMD_EXIT_PROG, [](Report& answer) { answer[2] = kInProgrammingMode; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto h = Connected({.IC_type = c.type, .faults = c.faults, .chip = c.chip});
    h->adapter->set_tamper(c.tamper);
    // A configuration read disables its own button while it runs and gives it back at the end,
    // showing only the hidden picture.
    h->operations->ReadConfig();
    EXPECT_EQ(h->view.Enabled(kReadConfig), false);
    ASSERT_TRUE(h->RunToEnd());
    EXPECT_EQ(h->view.Tail(c.tail.size()), c.tail);
    EXPECT_EQ(h->view.finished, 1);
    EXPECT_EQ(h->view.Enabled(kReadConfig), true);
    EXPECT_EQ(h->view.pictures, std::vector<ResultPicture>{ResultPicture::kHidden});
    // A configuration read never erases the main block, and it ends with the exit command.
    EXPECT_TRUE(h->adapter->Sent(CMD_ERASE_MAIN).empty());
    EXPECT_EQ(CommandsReceived(*h).back(), CMD_EXIT_PROG);
  }
}

// ---- Configuration-word write --------------------------------------------------------

TEST(WriteConfig, OneStageChipsFinishAndGiveTheButtonBack) {
  // Types whose configuration write has a single stage.
  for (const int type : {1, 2, 4, 7, 8}) {
    SCOPED_TRACE("IC_type " + std::to_string(type));
    const auto h = Connected({.IC_type = type});
    // The bytes the page will send are taken before the click, so the write report can be compared
    // byte for byte.
    const auto bytes = h->pages.ConfigWordWrite(type);
    h->operations->WriteConfig();
    EXPECT_EQ(h->view.Enabled(kWriteConfig), false);
    EXPECT_EQ(h->view.pictures, std::vector<ResultPicture>{ResultPicture::kBusy});
    ASSERT_TRUE(h->RunToEnd());

    const Lines started = type >= 2 ? Lines{"编程器就绪!", "进入烧录模式成功!", "擦除Information Block完成!"}
                                    : Lines{"编程器就绪!", "擦除Information Block完成!"};
    // The bool subtracts 1 for types 0 and 1, which show no programming-mode line, so only their
    // first two lines are compared.
    EXPECT_EQ(Lines(h->view.messages.begin(), h->view.messages.begin() + 3 - (type < 2)), started);
    EXPECT_EQ(h->view.Tail(2), (Lines{"配置字CRC校验正确!", "配置字写入正确!"}));
    EXPECT_EQ(h->view.picture(), ResultPicture::kOk);
    EXPECT_EQ(h->view.finished, 1);
    EXPECT_EQ(h->view.Enabled(kWriteConfig), true);
    EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
    const auto writes = h->adapter->Sent(CMD_WRITE_CONFIG);
    ASSERT_EQ(writes.size(), 1U);
    // A single configuration write carrying the page's bytes, and no CFG0 write at all.
    EXPECT_EQ(Parameters(writes[0], bytes.size()), bytes);
    EXPECT_TRUE(h->adapter->Sent(CMD_WRITE_CFG0).empty());
    EXPECT_EQ(CommandsReceived(*h).back(), CMD_EXIT_PROG);
  }
}

TEST(WriteConfig, ProtectedInformationBlockIsNamed) {
  const auto h = Connected({.IC_type = 2});
  h->adapter->set_tamper(ChangeAnswer(CMD_WRITE_CONFIG, [](Report& answer) {
    // Setting bit 0x02 of answer byte 12 and inverting word 4 at byte 16 gives a read-back whose
    // CRC check passes but whose words differ. The page then names the protection as the cause.
    answer[12] |= 0x02;  // protection byte
    answer[16] ^= 0xFF;  // word 4
  }));
  h->operations->WriteConfig();
  ASSERT_TRUE(h->RunToEnd());
  EXPECT_EQ(h->view.Tail(3),
            (Lines{"配置字CRC校验正确!", "配置字写入错误!", "Inf写擦除保护打开，请先关闭，再写配置字!"}));
  EXPECT_EQ(h->view.picture(), ResultPicture::kNg);
  EXPECT_EQ(h->view.Enabled(kWriteConfig), true);
  EXPECT_EQ(h->view.finished, 1);
  EXPECT_EQ(h->operations->outcome(), OperationOutcome::kFailed);
}

TEST(WriteConfig, RefusedInformationEraseOfZq3106Aborts) {
  const auto h = Connected({.IC_type = 7});
  // A refused information erase ends the chain before any configuration write, with the NG picture
  // and one finish.
  h->adapter->set_tamper(ChangeAnswer(CMD_ERASE_INFO, [](Report& answer) { answer[2] = 0; }));
  h->operations->WriteConfig();
  ASSERT_TRUE(h->RunToEnd());
  EXPECT_EQ(h->view.last_message(), "擦除InformationBlock命令CRC出错!");
  EXPECT_TRUE(h->adapter->Sent(CMD_WRITE_CONFIG).empty());
  EXPECT_EQ(h->view.picture(), ResultPicture::kNg);
  EXPECT_EQ(h->view.finished, 1);
}

// MCU02 and MCU04 write their remaining words with CMD_WRITE_CFG0 afterwards,
// whatever the first stage read back.
TEST(WriteConfig, TwoStageChipsAlwaysRunTheSecondStep) {
  for (const int type : {10, 11, 12, 13}) {
    for (const bool first_stage_good : {true, false}) {
      SCOPED_TRACE("IC_type " + std::to_string(type) + (first_stage_good ? ", good" : ", bad first stage"));
      const auto h = Connected({.IC_type = type});
      if (!first_stage_good) {
        // Zeroing answer byte 62 spoils the first stage's read-back, so its CRC check fails.
        h->adapter->set_tamper(ChangeAnswer(CMD_WRITE_CONFIG, [](Report& answer) { answer[62] = 0; }));
      }
      // The second step's bytes come from the page before the click, to compare with the CFG0
      // report.
      const auto second = h->pages.ConfigWordSecondStep(type);
      h->operations->WriteConfig();
      ASSERT_TRUE(h->RunToEnd());

      // Index 2 follows the ready and programming-mode lines: this family erases the information
      // and system blocks together.
      EXPECT_EQ(h->view.messages.at(2), "擦除information block和system block完成！");
      const auto cfg0_writes = h->adapter->Sent(CMD_WRITE_CFG0);
      ASSERT_EQ(cfg0_writes.size(), 1U);
      EXPECT_EQ(Parameters(cfg0_writes[0], second.size()), second);
      Lines second_lines;
      // Type 13 writes two words, 0 and 30; types 10 to 12 write three, 0, 10 and 11. Each CRC
      // line is sim::Crc8 of the word written.
      if (type == 13) {
        ASSERT_EQ(second.size(), 2U);
        second_lines = {"编程器:写入配置字0,30: " + Hex(second[0]) + " " + Hex(second[1]),
                        "编程器:读回配置字0,30: " + Hex(second[0]) + " " + Hex(second[1]),
                        "编程器:读回CRC0: " + Hex(sim::Crc8(second[0])),
                        "编程器:读回CRC30: " + Hex(sim::Crc8(second[1])),
                        "配置字0,30 CRC校验正确!",
                        "配置字0,30写入正确!"};
      } else {
        ASSERT_EQ(second.size(), 3U);
        const std::string words = Hex(second[0]) + " " + Hex(second[1]) + " " + Hex(second[2]);
        second_lines = {"编程器:写入配置字0,10,11: " + words,
                        "编程器:读回配置字0,10,11: " + words,
                        "编程器:读回CRC0: " + Hex(sim::Crc8(second[0])),
                        "编程器:读回CRC10: " + Hex(sim::Crc8(second[1])),
                        "编程器:读回CRC11: " + Hex(sim::Crc8(second[2])),
                        "配置字0,10,11 CRC校验正确!",
                        "配置字0,10,11写入正确!"};
      }
      const Lines first_end =
          first_stage_good ? Lines{"配置字CRC校验正确!", "配置字写入正确!"} : Lines{"配置字CRC校验错误!"};
      // The tail holds the first stage's ending followed by the whole second step, which runs even
      // after a bad first stage.
      EXPECT_EQ(h->view.Tail(first_end.size() + second_lines.size()), Join({first_end, second_lines}));
      // The picture tells the first stage's outcome.
      EXPECT_EQ(h->view.picture(), first_stage_good ? ResultPicture::kOk : ResultPicture::kNg);
      EXPECT_EQ(h->operations->outcome(), first_stage_good ? OperationOutcome::kSucceeded : OperationOutcome::kFailed);
      EXPECT_EQ(h->view.finished, 1);
      EXPECT_EQ(h->view.Enabled(kWriteConfig), true);
      EXPECT_EQ(CommandsReceived(*h).back(), CMD_EXIT_PROG);
    }
  }
}

// ---- EEPROM ---------------------------------------------------------------------

TEST(Eeprom, WriteLandsInTheChipAndIsVerified) {
  struct Case {
    int type;
    // Types 5 and 7 send 1 as the size code and types from 10 on send 0.
    std::uint8_t erase_code;  // CMD_ERASE_EEPROM's size code
    Language language = Language::kChinese;
  };
  for (const Case& c :
       {Case{5, 1}, Case{7, 1}, Case{10, 0}, Case{11, 0}, Case{12, 0}, Case{13, 0}, Case{10, 0, Language::kEnglish}}) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type, .language = c.language});
    const auto data = Pattern(1024, 17);
    // EepromWriteData gives the span of the buffers the EEPROM write sends from; its place depends
    // on the type.
    const auto to_write = workstation::images::EepromWriteData(*h->buffers, c.type);
    std::copy(data.begin(), data.end(), to_write.begin());
    // The write sends one KiB; a second KiB that differs is never compared.
    if (to_write.size() > 1024) std::fill(to_write.begin() + 1024, to_write.end(), std::uint8_t{0x5A});

    h->operations->WriteEeprom();
    EXPECT_EQ(h->view.Enabled(kWriteEeprom), false);
    // An EEPROM write shows no busy picture; the first picture is the hidden one.
    EXPECT_EQ(h->view.pictures, std::vector<ResultPicture>{ResultPicture::kHidden});
    ASSERT_TRUE(h->RunToEnd());

    // The verification speaks Chinese in both languages.
    const Lines transfer = {"擦除EEPROM完成!",
                            "编程器:开始写EEPROM",
                            "编程器:写EEPROM完成",
                            "编程器:开始读EEPROM",
                            "编程器:读EEPROM完成",
                            "-------------------效验开始------------------",
                            "共发现    0个单元不对!",
                            "-------------------效验结束------------------",
                            "写EEPROM成功"};
    // Types from 10 on first read the configuration and report the EEPROM switch and size before
    // the transfer. Types 5 and 7 go straight to the erase, so their whole list is pinned.
    if (c.type >= 10) {
      EXPECT_EQ(h->view.Tail(transfer.size() + 2),
                Join({{"配置字CRC以及反码校验正确!", "EEPROM功能打开，EEPROM SIZE :0x0"}, transfer}));
    } else {
      EXPECT_EQ(h->view.messages, Join({{"编程器就绪!", "进入烧录模式成功!"}, transfer}));
    }
    EXPECT_EQ(h->view.picture(), ResultPicture::kOk);
    EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
    EXPECT_EQ(h->view.finished, 1);
    EXPECT_EQ(h->view.Enabled(kWriteEeprom), true);
    EXPECT_EQ(h->view.Enabled(kReadEeprom), true);

    // The write shows the bar and the read-back keeps it; the finish routine takes it away.
    const std::uint64_t read_back = c.type < 10 ? 2048 : 1024;
    EXPECT_TRUE(PassesThrough(h->view.progress, {{Operation::kWrite, 0, 1024},
                                                 {Operation::kWrite, 1024, 1024},
                                                 {Operation::kRead, 0, read_back},
                                                 {Operation::kRead, read_back, read_back}}));
    EXPECT_FALSE(h->view.progress_shown());

    const auto eeprom = h->Eeprom();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), eeprom.begin()));
    const auto erases = h->adapter->Sent(CMD_ERASE_EEPROM);
    ASSERT_EQ(erases.size(), 1U);
    EXPECT_EQ(erases[0][2], c.erase_code);
    const auto headers = h->adapter->Sent(CMD_WRITE_EEPROM);
    ASSERT_FALSE(headers.empty());
    // The header's two parameter bytes hold the length high byte first: 0x04, 0x00 is 0x0400,
    // which is 1024.
    EXPECT_EQ(Parameters(headers[0], 2), (std::vector<std::uint8_t>{0x04, 0x00}));

    // The read table: 2 KiB for the chips that keep the EEPROM in the flash buffers.
    std::vector<std::uint8_t> shown = data;
    // For types below 10 the table shows 2 KiB: the 1 KiB written followed by 0xFF.
    if (c.type < 10) shown.resize(2048, 0xFF);
    EXPECT_EQ(h->view.tables[workstation::operations::EepromTable::kRead], shown);
  }
}

TEST(Eeprom, ReadFillsItsBufferBeforeReading) {
  struct Case {
    int type;
    std::size_t offset;  // of the EEPROM data in its read buffer
    std::size_t cleared;
    std::size_t shown;
  };
  // The EEPROM data sits at 0x9000 of the flash read buffer for types 5 and 7, with 4096 bytes
  // cleared and 2048 shown. Types 11 and 13 use the EEPROM read buffer from 0, with 0x8000 bytes
  // cleared and 1024 shown.
  for (const Case& c : {Case{7, 0x9000, 4096, 2048}, Case{5, 0x9000, 4096, 2048}, Case{13, 0, 0x8000, 1024},
                        Case{11, 0, 0x8000, 1024}}) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type});
    const auto data = Pattern(1024, 40);
    std::copy(data.begin(), data.end(), workstation::images::EepromWriteData(*h->buffers, c.type).begin());
    // The write puts known data on the chip. The buffer is then zeroed, so the read must fill the
    // cleared span again.
    h->operations->WriteEeprom();
    ASSERT_TRUE(h->RunToEnd());
    const std::span<std::uint8_t> buffer =
        c.type < 10 ? std::span<std::uint8_t>(h->buffers->read) : std::span<std::uint8_t>(h->buffers->eeprom_read);
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0x00});

    h->Forget();
    h->operations->ReadEeprom();
    EXPECT_EQ(h->view.Enabled(kReadEeprom), false);
    ASSERT_TRUE(h->RunToEnd());

    // A read alone shows only the ready lines and its start and end lines.
    EXPECT_EQ(h->view.messages,
              (Lines{"编程器就绪!", "进入烧录模式成功!", "编程器:开始读EEPROM", "编程器:读EEPROM完成"}));
    const auto at = buffer.begin() + static_cast<std::ptrdiff_t>(c.offset);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), at));
    // Past the 1 KiB read, up to the end of the cleared span, the read leaves 0xFF.
    EXPECT_TRUE(std::all_of(at + 1024, at + static_cast<std::ptrdiff_t>(c.cleared),
                            [](std::uint8_t byte) { return byte == 0xFF; }));
    // Nothing before or after the cleared area is touched.
    EXPECT_TRUE(std::all_of(buffer.begin(), at, [](std::uint8_t byte) { return byte == 0x00; }));
    EXPECT_TRUE(std::all_of(at + static_cast<std::ptrdiff_t>(c.cleared), buffer.end(),
                            [](std::uint8_t byte) { return byte == 0x00; }));
    std::vector<std::uint8_t> shown = data;
    shown.resize(c.shown, 0xFF);
    EXPECT_EQ(h->view.tables[workstation::operations::EepromTable::kRead], shown);
    EXPECT_EQ(h->view.pictures, std::vector<ResultPicture>{ResultPicture::kHidden});
    EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
    // A read sends no erase. The bar's states are recorded but none of them is shown.
    EXPECT_TRUE(h->adapter->Sent(CMD_ERASE_EEPROM).empty());
    EXPECT_FALSE(h->view.progress.empty()) << "the bar moves";
    EXPECT_TRUE(std::none_of(h->view.progress.begin(), h->view.progress.end(), [](const Progress& state) {
      return state.shown();
    })) << "but shows only in a write";
  }
}

TEST(Eeprom, SwitchedOffInTheConfigurationEndsBeforeTheErase) {
  struct Case {
    int type;
    std::size_t word_at;  // the answer byte with the EEPROM switch
    std::uint8_t bit;
  };
  // The answer byte and bit that hold the EEPROM switch: byte 16 bit 0x02 for types 10 and 12,
  // byte 22 bit 0x01 for type 13.
  for (const Case& c : {Case{12, 16, 0x02}, Case{10, 16, 0x02}, Case{13, 22, 0x01}}) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type});
    h->adapter->set_tamper(
        ChangeAnswer(CMD_READ_CONFIG, [c](Report& answer) { answer[c.word_at] &= static_cast<std::uint8_t>(~c.bit); }));
    h->operations->WriteEeprom();
    ASSERT_TRUE(h->RunToEnd());
    EXPECT_EQ(h->view.last_message(), "EEPROM功能已经关闭，结束操作，请重新配置");
    // Neither an erase nor a write is sent. The chain still finishes and exits.
    EXPECT_TRUE(h->adapter->Sent(CMD_ERASE_EEPROM).empty());
    EXPECT_TRUE(h->adapter->Sent(CMD_WRITE_EEPROM).empty());
    EXPECT_EQ(h->view.finished, 1);
    EXPECT_EQ(CommandsReceived(*h).back(), CMD_EXIT_PROG);
  }
}

TEST(Eeprom, EraseCarriesTheConfiguredSizeCode) {
  const auto h = Connected({.IC_type = 11});
  // Word 11 = 0x23 in the read-back; the chip itself holds size code 0 and
  // refuses an erase for another size.
  h->adapter->set_tamper(ChangeAnswer(CMD_READ_CONFIG, [](Report& answer) { answer[40] = 0x23; }));
  h->operations->WriteEeprom();
  ASSERT_TRUE(h->RunToEnd());
  // The page prints 0x3 as the size from the 0x23 in answer byte 40 and sends 3 in the erase's
  // byte 2. The chip refuses it, so the chain fails before any write.
  EXPECT_TRUE(h->view.Shows("EEPROM功能打开，EEPROM SIZE :0x3"));
  const auto erases = h->adapter->Sent(CMD_ERASE_EEPROM);
  ASSERT_EQ(erases.size(), 1U);
  EXPECT_EQ(erases[0][2], 3);
  EXPECT_EQ(h->view.last_message(), "擦除EEPROM的命令CRC出错!");
  EXPECT_EQ(h->operations->outcome(), OperationOutcome::kFailed);
  EXPECT_TRUE(h->adapter->Sent(CMD_WRITE_EEPROM).empty());
}

// The failure names the first differing EEPROM address (from the EEPROM's
// start, wherever the buffers keep it) with the bytes written and read.
TEST(Eeprom, DifferentReadBackFailsTheWriteAndSaysWhere) {
  struct Case {
    int type;
    Language language;
    const char* where;
  };
  // Byte 6 of block 3 (address 0xC6) reads back inverted.
  for (const Case& c : {Case{10, Language::kChinese, "首个不同地址：0x00C6，写入0x33，读出0xCC"},
                        Case{7, Language::kChinese, "首个不同地址：0x00C6，写入0x33，读出0xCC"},
                        Case{7, Language::kEnglish, "First difference at 0x00C6: wrote 0x33, read 0xCC"}}) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type, .language = c.language});
    const auto to_write = workstation::images::EepromWriteData(*h->buffers, c.type);
    // Filling the first KiB with 0x33 makes the written byte the same everywhere.
    std::fill_n(to_write.begin(), 1024, std::uint8_t{0x33});
    h->adapter->set_tamper([](const Report& command, Report& answer) {
      // command[4] selects block 3 of the read. answer[7] is its byte 6, after the code in answer
      // byte 1.
      if (IsBlockRequest(command, CMD_READ_EEPROM) && command[4] == 3) answer[7] ^= 0xFF;
      return true;
    });
    h->operations->WriteEeprom();
    ASSERT_TRUE(h->RunToEnd());
    // Type 7 keeps its EEPROM at 0x9000 of the buffers, but the address is still counted from the
    // EEPROM's start.
    EXPECT_EQ(h->view.Tail(5),
              (Lines{"共发现    1个单元不对!", c.where, "-------------------效验结束------------------", "写EEPROM失败",
                     "请检查跳线连接及芯片状态"}));
    EXPECT_EQ(h->view.differences, (std::vector<workstation::link::ByteDifference>{{0xC6, 0x33, 0xCC}}));
    EXPECT_EQ(h->view.picture(), ResultPicture::kNg);
    EXPECT_EQ(h->operations->outcome(), OperationOutcome::kFailed);
    EXPECT_EQ(h->view.finished, 1);
  }
}

// ---- Serial-code erase ------------------------------------------------------------------

TEST(EraseSerialCode, Mcu02ErasesItsSystemBlock) {
  struct Case {
    int type;
    Language language;
    // 2 counts as success, 1 as failure, and 0 as neither.
    std::uint8_t result;  // R[2] of the erase answer
    Lines tail;
    std::optional<OperationOutcome> outcome;  // a result neither good nor bad is left open
  };
  const Case cases[] = {
      {10, Language::kChinese, 2, {"开始擦除串码！", "擦除system,重写配置字OK!"}, OperationOutcome::kSucceeded},
      {11, Language::kChinese, 2, {"开始擦除串码！", "擦除system,重写配置字OK!"}, OperationOutcome::kSucceeded},
      {12, Language::kEnglish, 2, {"开始擦除串码！", "erase system OK!"}, OperationOutcome::kSucceeded},
      {11, Language::kChinese, 1, {"开始擦除串码！", "擦除system,重写配置字NG!"}, OperationOutcome::kFailed},
      {12, Language::kEnglish, 1, {"开始擦除串码！", "erase system NG!"}, OperationOutcome::kFailed},
      // Neither result: nothing is said, the operation still ends.
      {11, Language::kChinese, 0, {"配置字CRC以及反码校验正确!", "开始擦除串码！"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type) + ", result " + std::to_string(c.result));
    const auto h = Connected({.IC_type = c.type, .language = c.language});
    const std::uint8_t result = c.result;
    // The result is copied out of the row so the lambda captures a plain byte.
    h->adapter->set_tamper(ChangeAnswer(CMD_ERASE_SYSTEM, [result](Report& answer) { answer[2] = result; }));
    // The click disables the configuration-read button and shows only the hidden picture.
    h->operations->EraseSerialCode();
    EXPECT_EQ(h->view.Enabled(kReadConfig), false);
    EXPECT_EQ(h->view.pictures, std::vector<ResultPicture>{ResultPicture::kHidden});
    ASSERT_TRUE(h->RunToEnd());
    EXPECT_EQ(h->view.Tail(c.tail.size()), c.tail);
    EXPECT_EQ(h->adapter->Sent(CMD_ERASE_SYSTEM).size(), 1U);
    // One system erase and no main-block erase.
    EXPECT_TRUE(h->adapter->Sent(CMD_ERASE_MAIN).empty());
    EXPECT_EQ(h->view.finished, 1);
    // Only the rows with a verdict check the outcome; the row for 0 leaves it unchecked.
    if (c.outcome) {
      EXPECT_EQ(h->operations->outcome(), *c.outcome);
    }
    EXPECT_EQ(CommandsReceived(*h).back(), CMD_EXIT_PROG);
  }
}

// Chips without a serial code stop after the read-back: no system erase, and
// never the main-block erase a one-click write would go on to.
TEST(EraseSerialCode, OtherChipsStopAfterTheReadBack) {
  for (const int type : {0, 3, 7, 8, 13}) {
    SCOPED_TRACE("IC_type " + std::to_string(type));
    const auto h = Connected({.IC_type = type});
    const auto image = Pattern(600);
    // A write first puts a known image on the chip, so the later check can prove that the
    // serial-code click leaves flash alone.
    h->Open(image);
    h->operations->OneClickWrite();
    ASSERT_TRUE(h->RunToEnd());

    h->Forget();
    h->operations->EraseSerialCode();
    ASSERT_TRUE(h->RunToEnd());
    // The whole command list after the earlier records are cleared: ready, enter, configuration
    // read, exit.
    EXPECT_EQ(CommandsReceived(*h),
              (std::vector<std::uint8_t>{CMD_READY, CMD_ENTER_PROG, CMD_READ_CONFIG, CMD_EXIT_PROG}));
    EXPECT_TRUE(FlashHolds(h->Flash(), image));
    EXPECT_FALSE(h->view.Shows("开始擦除串码！"));
    EXPECT_EQ(h->view.finished, 1);
    EXPECT_EQ(h->view.Enabled(kReadConfig), true);
  }
}

// ---- Trim ----------------------------------------------------------------------------------

TEST(Trim, EnteringAndLeavingTrimMode) {
  struct Case {
    int type;
    bool config_write_after;             // 1011 once trim mode is left
    std::optional<bool> eeprom_in_trim;  // the EEPROM buttons in trim mode
    std::optional<bool> eeprom_after;
  };
  // Rows cover type 0, type 1, type 5 and type 11, whose configuration-write and EEPROM buttons
  // differ in and after trim mode. nullopt means the button is not touched.
  for (const Case& c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{5, true, false, true},
                        Case{11, true, true, true}}) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type});

    // Entering trim mode changes the toggle's text, enables the trim write and disables the four
    // programming buttons. It also counts as one page switch.
    h->operations->ToggleTrimMode();
    EXPECT_TRUE(h->operations->trim_mode());
    EXPECT_EQ(h->view.control_texts[kTrimToggle], "退出修调");
    EXPECT_EQ(h->view.Enabled(kWriteTrim), true);
    for (const int id : {kWriteFlash, kReadFlash, kReadConfig, kWriteConfig})
      EXPECT_EQ(h->view.Enabled(id), false) << id;
    EXPECT_EQ(h->view.Enabled(kWriteEeprom), c.eeprom_in_trim);
    EXPECT_EQ(h->view.page_switches, 1);
    // Waits until the target reports programming mode. Only ready and enter are sent, and no
    // finish runs.
    ASSERT_TRUE(h->RunUntil([&] { return !h->statuses.empty() && h->statuses.back() == ST_PROG_MODE; }));
    // No operation runs: the target simply stays in programming mode.
    const Lines entered = c.type >= 2 ? Lines{"编程器就绪!", "进入烧录模式成功!"} : Lines{"编程器就绪!"};
    EXPECT_EQ(h->view.messages, entered);
    EXPECT_EQ(CommandsReceived(*h), (std::vector<std::uint8_t>{CMD_READY, CMD_ENTER_PROG}));
    EXPECT_EQ(h->view.finished, 0);

    // Leaving trim mode gives the buttons back and restores the text. It also counts as a second
    // page switch.
    h->operations->ToggleTrimMode();
    EXPECT_FALSE(h->operations->trim_mode());
    EXPECT_EQ(h->view.control_texts[kTrimToggle], "进入修调");
    EXPECT_EQ(h->view.last_message(), "退出修调！");
    EXPECT_EQ(h->view.Enabled(kWriteTrim), false);
    for (const int id : {kWriteFlash, kReadFlash, kReadConfig}) EXPECT_EQ(h->view.Enabled(id), true) << id;
    EXPECT_EQ(h->view.Enabled(kWriteConfig), c.config_write_after);
    EXPECT_EQ(h->view.Enabled(kWriteEeprom), c.eeprom_after);
    EXPECT_EQ(h->view.page_switches, 2);
    // The exit is checked before the loop runs, so it is already among the received commands when
    // the toggle returns. The ST_EXIT_PROG status follows afterwards, and still no finish runs.
    EXPECT_EQ(CommandsReceived(*h).back(), CMD_EXIT_PROG);
    ASSERT_TRUE(h->RunUntil([&] { return h->statuses.back() == ST_EXIT_PROG; }));
    EXPECT_EQ(h->view.finished, 0);
  }
}

TEST(Trim, WriteShowsWrittenAndReadBackBytesAndKeepsTrimMode) {
  // Builds a line maker where the write line and the read-back line both carry every sent byte,
  // each preceded by a space.
  const auto same = [](const std::string& written, const std::string& read_back) {
    return [=](std::span<const std::uint8_t> b) {
      std::string bytes;
      for (const std::uint8_t byte : b) bytes += " " + Hex(byte);
      return Lines{written + bytes, read_back + bytes};
    };
  };
  struct Case {
    int type;
    std::function<Lines(std::span<const std::uint8_t>)> lines;  // from the bytes sent
    Tamper tamper{};
  };
  const Case cases[] = {
      {0,
       [](std::span<const std::uint8_t> b) {
         std::string bytes;
         for (const std::uint8_t byte : b) bytes += " " + Hex(byte);
         return Lines{"编程器:写入修调字:" + bytes + " ", "编程器:读回修调字:" + bytes + " "};
       }},
      {1, same("编程器:写入修调字:", "编程器:读回修调字:")},
      {7, same("编程器:写入修调字:", "编程器:读回修调字:")},
      {8, same("编程器:写入修调字:", "编程器:读回修调字:")},
      {11,
       [](std::span<const std::uint8_t> b) {
         // Type 11 sends eleven bytes, shown as bytes 0 to 5 and then 6 to 10.
         std::string first, second;
         for (std::size_t i = 0; i < 6; ++i) first += " " + Hex(b[i]);
         for (std::size_t i = 6; i < 11; ++i) second += " " + Hex(b[i]);
         return Lines{"编程器:写入修调字:" + first, "编程器:读回修调字:" + first, "编程器:写入修调字:" + second,
                      "编程器:读回修调字:" + second};
       }},
      {13,
       [](std::span<const std::uint8_t> b) {
         // Type 13 sends nineteen bytes, shown in runs of 5, 5, 5 and 4 from offsets 0, 5, 10 and
         // 15.
         const auto run = [&](std::size_t from, std::size_t count) {
           std::string text;
           for (std::size_t i = from; i < from + count; ++i) text += " " + Hex(b[i]);
           return text;
         };
         return Lines{"编程器:写入修调字0~4:" + run(0, 5),
                      "编程器:读回修调字0~4:" + run(0, 5),
                      "编程器:写入修调字5~9:" + run(5, 5),
                      "编程器:读回修调字5~9:" + run(5, 5),
                      "编程器:写入修调字21~25:" + run(10, 5),
                      "编程器:读回修调字21~25:" + run(10, 5),
                      "编程器:写入修调字test/osc/pldo/pw:" + run(15, 4),
                      "编程器:读回修调字test/osc/pldo/pw:" + run(15, 4)};
       }},
      // A refused write ends nothing.
      {7, [](std::span<const std::uint8_t>) { return Lines{"写修调命令CRC出错!"}; },
       ChangeAnswer(CMD_WRITE_TRIM, [](Report& answer) { answer[16] = 0; })},
      {13, [](std::span<const std::uint8_t>) { return Lines{"写修调命令CRC出错!"}; },
       ChangeAnswer(CMD_WRITE_TRIM, [](Report& answer) { answer[40] = 0; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type});
    h->adapter->set_tamper(c.tamper);
    h->operations->ToggleTrimMode();
    ASSERT_TRUE(h->RunUntil([&] { return !h->statuses.empty() && h->statuses.back() == ST_PROG_MODE; }));
    // Clears the records left by entering trim mode, so only the write's lines and commands are
    // compared.
    h->Forget();

    const auto bytes = h->pages.TrimWordWrite(c.type);
    h->operations->WriteTrim();
    ASSERT_TRUE(h->RunUntil([&] { return !h->statuses.empty() && h->statuses.back() == ST_TRIM; }));
    EXPECT_EQ(h->view.messages, c.lines(bytes));
    const auto sent = h->adapter->Sent(CMD_WRITE_TRIM);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(Parameters(sent[0], bytes.size()), bytes);
    EXPECT_TRUE(h->operations->trim_mode());
    EXPECT_EQ(h->view.finished, 0);
    // The trim write is the only command sent. It ends no operation, so no finish runs.
    EXPECT_EQ(CommandsReceived(*h), std::vector<std::uint8_t>{CMD_WRITE_TRIM});
  }
}

// ---- Power ------------------------------------------------------------------------------------

TEST(Power, AnswersAndButtons) {
  using Button = void (ProgrammingOperations::*)();
  struct Case {
    const char* what;
    int type;
    Button button;
    workstation::link::LinkStatusCode answer;
    Language language;
    std::string text;
    sim::Faults faults{};
    Tamper tamper{};
  };
  const Case cases[] = {
      {"3V", 0, &ProgrammingOperations::PowerOn3V, ST_POWER_3V, Language::kChinese,
       "3V 上电成功!若要烧录相关操作,请先选择“掉电”!"},
      {"3V fails", 0, &ProgrammingOperations::PowerOn3V, ST_POWER_3V, Language::kChinese,
       "上电失败!请检查负载和调试版供电系统!", PowerFail()},
      {"3V fails", 7, &ProgrammingOperations::PowerOn3V, ST_POWER_3V, Language::kEnglish, "3V POWER ON Failed!",
       PowerFail()},
      {"5V", 7, &ProgrammingOperations::PowerOn5V, ST_POWER_5V, Language::kEnglish, "5V POWER ON OK!"},
      {"5V", 11, &ProgrammingOperations::PowerOn5V, ST_POWER_5V, Language::kChinese,
       "5V 上电成功!若要烧录相关操作,请先选择“掉电”!"},
      {"5V fails", 11, &ProgrammingOperations::PowerOn5V, ST_POWER_5V, Language::kChinese,
       "上电失败!请检查负载和调试版供电系统!", PowerFail()},
      {"off", 7, &ProgrammingOperations::PowerOff, ST_POWER_OFF, Language::kChinese, "掉电成功!"},
      {"off", 0, &ProgrammingOperations::PowerOff, ST_POWER_OFF, Language::kEnglish, "Power Off OK!"},
      {"off fails",
       2,
       &ProgrammingOperations::PowerOff,
       ST_POWER_OFF,
       Language::kChinese,
       "掉电失败!请检查调试版供电系统!",
       {},
       ChangeAnswer(CMD_POWER_OFF, [](Report& answer) { answer[2] = 0; })},
      {"off fails",
       2,
       &ProgrammingOperations::PowerOff,
       ST_POWER_OFF,
       Language::kEnglish,
       "Power Off Failed!",
       {},
       ChangeAnswer(CMD_POWER_OFF, [](Report& answer) { answer[2] = 0; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", IC_type " + std::to_string(c.type));
    const auto h = Connected({.IC_type = c.type, .faults = c.faults, .language = c.language});
    h->adapter->set_tamper(c.tamper);
    ((*h->operations).*c.button)();
    // Only the power-off rows give the programming buttons back, whether the power-off succeeded
    // or not.
    const bool off = c.answer == ST_POWER_OFF;
    // Only "掉电" gives the programming buttons back, whatever the answer.
    const auto check_buttons = [&] {
      for (const int id : {kWriteFlash, kReadFlash, kReadConfig, kTrimToggle})
        EXPECT_EQ(h->view.Enabled(id), off) << id;
      // After power-off the EEPROM buttons are enabled for EEPROM types and untouched for the
      // others. After either power-on they are disabled for every type.
      const std::optional<bool> eeprom =
          off ? (HasEeprom(c.type) ? std::optional<bool>(true) : std::nullopt) : std::optional<bool>(false);
      EXPECT_EQ(h->view.Enabled(kWriteEeprom), eeprom);
      EXPECT_EQ(h->view.Enabled(kReadEeprom), eeprom);
    };
    // The buttons are checked right after the click and again after the answer; the answer must
    // not change them.
    check_buttons();
    ASSERT_TRUE(h->RunUntil([&] { return !h->statuses.empty(); }));
    EXPECT_EQ(h->statuses, std::vector<int>{c.answer});
    EXPECT_EQ(h->view.messages, Lines{c.text});
    check_buttons();
    EXPECT_EQ(h->view.finished, 0);
    // A power button sends exactly one command and runs no finish routine.
    EXPECT_EQ(CommandsReceived(*h).size(), 1U);
  }
}

// ---- The same chains over a TCP connection -----------------------------------------------------
// The tests above run in process; these show the chains whole across a socket.

TEST(OverTcp, OneClickWriteProgramsTheChip) {
  // Via::kTcp carries the same reports over a socket instead of in-process.
  const auto h = Connected({.IC_type = 11, .via = Via::kTcp});
  const auto image = Pattern(3000, 4);
  h->Open(image);
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  EXPECT_EQ(h->view.last_message(), "芯片烧录成功!");
  EXPECT_TRUE(FlashHolds(h->Flash(), image));
  EXPECT_EQ(h->operations->outcome(), OperationOutcome::kSucceeded);
}

TEST(OverTcp, CorruptReadBackFailsTheWrite) {
  // Byte 1000 is 0x3E8. The simulated chip returns it inverted, 0xF7 read as 0x08.
  const auto h = Connected({.IC_type = 6, .faults = CorruptRead(1000), .via = Via::kTcp});
  h->Open(Pattern(2000));
  h->operations->OneClickWrite();
  ASSERT_TRUE(h->RunToEnd());
  // Pattern byte 1000 is 0xF7.
  EXPECT_EQ(h->view.Tail(2),
            (Lines{"编程器:读FLASH CHECK出错，请重新连接烧录！", "首个不同地址：0x03E8，写入0xF7，读出0x08"}));
  EXPECT_EQ(h->view.picture(), ResultPicture::kNg);
  EXPECT_EQ(h->operations->outcome(), OperationOutcome::kFailed);
}

TEST(OverTcp, EepromWriteLandsInTheChip) {
  // Type 7 sends its EEPROM data from the flash buffers over the socket, and the chip's EEPROM
  // must then hold it.
  const auto h = Connected({.IC_type = 7, .via = Via::kTcp});
  const auto data = Pattern(1024, 77);
  std::copy(data.begin(), data.end(), workstation::images::EepromWriteData(*h->buffers, 7).begin());
  h->operations->WriteEeprom();
  ASSERT_TRUE(h->RunToEnd());
  EXPECT_EQ(h->view.last_message(), "写EEPROM成功");
  const auto eeprom = h->Eeprom();
  EXPECT_TRUE(std::equal(data.begin(), data.end(), eeprom.begin()));
}

}  // namespace
}  // namespace operations_test
