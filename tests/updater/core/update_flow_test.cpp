// Updates against the simulated bootloader: what reaches the bootloader,
// what the window says, and where the buttons stand afterwards.
#include <gtest/gtest.h>

#include "common/wire/bootloader_wire.h"
#include "tests/support/hex_text.h"
#include "tests/updater/updater_harness.h"

namespace updater::testing {
namespace {

using enum common::wire::BootCommand;
using common::wire::kFinishAbort;
using common::wire::kFinishComplete;
using enum link::UpdateStatusCode;

using UpdateFlowTest = UpdaterTest;

// 33 bytes need two 32-byte blocks. The second block starts at offset 32 = 0*1024 + 0*64 + 1*32,
// so it is addressed page 0, row 0, half 1. It carries file[32] at report byte 5 and 0xFF in every
// byte after it.
TEST_F(UpdateFlowTest, ThirtyThreeBytesAreTwoBlocksAndTheWindowTellsTheWholeStory) {
  Start();
  const std::string file = Pattern(33);
  ASSERT_TRUE(Open("fw.bin", file));
  ASSERT_TRUE(updater_.StartUpdate());
  ASSERT_EQ(RunUpdate(), US_DONE);

  const auto writes = bootloader_->Sent(BOOT_WRITE);
  ASSERT_EQ(writes.size(), 2U);
  EXPECT_EQ((std::vector<int>{writes[1][2], writes[1][3], writes[1][4]}), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(writes[1][5], static_cast<std::uint8_t>(file[32]));
  EXPECT_TRUE(std::all_of(writes[1].begin() + 6, writes[1].end(), [](std::uint8_t b) { return b == 0xFF; }))
      << "the block past the image's end is 0xFF";
  EXPECT_EQ(bootloader_->Sent(BOOT_FINISH).back()[2], kFinishComplete);
  EXPECT_EQ(bootloader_->Image(), Flashed(file));

  EXPECT_EQ(view_.messages,
            (std::vector<std::string>{"发现USB设备!", "建立通信成功!", "打开文件共33字节", "擦除芯片完成!",
                                      "开始更新固件：", "写入33字节……", "更新固件完成,准备执行固件程序!"}));
  // The second block runs past the image's end; the bar stops there, shows full at the end, then goes.
  constexpr auto kWrite = common::progress::Operation::kWrite;
  // The bar starts hidden ({}) and stands at 0 of 33 for the first block and 32 of 33 for the
  // second. It is held at 33 rather than 64 at the image's end, shown full once more at
  // completion, then hidden again.
  EXPECT_EQ(view_.progress, (std::vector<common::progress::Progress>{
                                {}, {kWrite, 0, 33}, {kWrite, 32, 33}, {kWrite, 33, 33}, {kWrite, 33, 33}, {}}));
  // After a complete update the link is closed, the state is kNoBootloader and both buttons are
  // off.
  EXPECT_FALSE(updater_.link_open()) << "the new firmware is about to run";
  EXPECT_EQ(updater_.state(), core::UpdaterState::kNoBootloader);
  EXPECT_FALSE(view_.open_enabled || view_.update_enabled);
  EXPECT_EQ(updater_.update_exit_code(), core::UpdateThread::kExitDone);
}

// 0x1FE0 = 8160 = 7*1024 + 15*64 + 1*32, so this block goes to page 7, row 15, half 1. It is index
// 255, the last of the 0x2000 / 32 = 256 blocks, and its report bytes 5..36 must equal file bytes
// 0x1FE0..0x1FFF.
TEST_F(UpdateFlowTest, TheBlockAt0x1FE0GoesToPage7Row15SecondHalf) {
  Start();
  const std::string file = Pattern(0x2000);
  ASSERT_TRUE(Open("fw.bin", file));
  ASSERT_TRUE(updater_.StartUpdate());
  ASSERT_EQ(RunUpdate(), US_DONE);

  const auto writes = bootloader_->Sent(BOOT_WRITE);
  ASSERT_EQ(writes.size(), 0x2000U / 32);
  const Report& block = writes[0x1FE0 / 32];
  EXPECT_EQ((std::vector<int>{block[2], block[3], block[4]}), (std::vector<int>{7, 15, 1}));
  EXPECT_TRUE(std::equal(block.begin() + 5, block.begin() + 37, file.begin() + 0x1FE0,
                         [](std::uint8_t sent, char byte) { return sent == static_cast<std::uint8_t>(byte); }));
  EXPECT_EQ(bootloader_->Image(), Flashed(file));
}

// 0x10000 bytes is the largest image accepted and fills 0x10000 / 32 = 2048 write reports.
TEST_F(UpdateFlowTest, SixtyFourKiBytesAreAcceptedAndArriveWhole) {
  Start();
  const std::string file = Pattern(0x10000);
  ASSERT_TRUE(Open("full.bin", file));
  EXPECT_EQ(updater_.image_length(), 0x10000U);
  ASSERT_TRUE(updater_.StartUpdate());
  ASSERT_EQ(RunUpdate(), US_DONE);
  EXPECT_EQ(bootloader_->Sent(BOOT_WRITE).size(), 2048U);
  EXPECT_EQ(bootloader_->Image(), Flashed(file));
}

// 0x10001 is one byte past 64 KiB. The refusal box comes, the state stays kConnected, StartUpdate
// is refused and no erase reaches the bootloader.
TEST_F(UpdateFlowTest, OneByteMoreIsRefusedAndNothingChanges) {
  Start();
  ASSERT_TRUE(Open("over.bin", Pattern(0x10001)));
  EXPECT_EQ(view_.boxes, std::vector<std::string>{"暂不支持超过64k的文件！"});
  EXPECT_EQ(updater_.state(), core::UpdaterState::kConnected);
  EXPECT_FALSE(updater_.StartUpdate());
  EXPECT_TRUE(bootloader_->Sent(BOOT_ERASE).empty());
}

// An extended address record counts: inside 64 KiB the data lands where it
// says; past 0xFFFF the file is refused, since the data would otherwise be
// written at the bottom of the adapter's own firmware.
TEST_F(UpdateFlowTest, AHexFileWithAnExtendedAddressRecordLandsAtItsSixteenBitAddresses) {
  Start();
  const std::vector<std::uint8_t> data{0x12, 0x34, 0x56};
  // The type 4 record with 00 01 makes the upper address 0x0001, so data at 0x0040 would sit at
  // 0x10040. That is past 0xFFFF, and the file is refused.
  const std::string past = test_support::IntelHexRecord(0, 4, std::vector<std::uint8_t>{0x00, 0x01}) +
                           test_support::IntelHexRecord(0x0040, 0, data) + ":00000001FF\n";
  ASSERT_TRUE(Open("past.hex", past));
  EXPECT_EQ(view_.boxes, std::vector<std::string>{"暂不支持超过64k的文件！"});
  EXPECT_FALSE(updater_.StartUpdate());
  EXPECT_TRUE(bootloader_->Sent(BOOT_ERASE).empty());

  // With 00 00 the data stays at 0x40, so the length is 0x40 + 3 = 0x43, or 67 bytes. That takes
  // three blocks (at 0, 32 and 64), and the gap below 0x40 stays 0xFF in the flashed image.
  const std::string hex = test_support::IntelHexRecord(0, 4, std::vector<std::uint8_t>{0x00, 0x00}) +
                          test_support::IntelHexRecord(0x0040, 0, data) + ":00000001FF\n";
  ASSERT_TRUE(Open("fw.hex", hex));
  EXPECT_EQ(updater_.image_length(), 0x43U);
  ASSERT_TRUE(updater_.StartUpdate());
  ASSERT_EQ(RunUpdate(), US_DONE);
  std::vector<std::uint8_t> expected(0x10000, 0xFF);
  std::copy(data.begin(), data.end(), expected.begin() + 0x40);
  EXPECT_EQ(bootloader_->Image(), expected);
  EXPECT_EQ(bootloader_->Sent(BOOT_WRITE).size(), 3U);
}

TEST_F(UpdateFlowTest, AnEraseThatReportsNoSuccessIsOnlyReported) {
  Start();
  // Byte 2 of the erase answer is zeroed. Returning true still delivers the answer, so the update
  // carries on: it omits the erased line but still shows the start line and writes the whole
  // image.
  bootloader_->set_tamper([](const Report& command, Report& answer) {
    if (command[1] == BOOT_ERASE) answer[2] = 0;
    return true;
  });
  const std::string file = Pattern(64);
  ASSERT_TRUE(Open("fw.bin", file));
  ASSERT_TRUE(updater_.StartUpdate());
  ASSERT_EQ(RunUpdate(), US_DONE);
  EXPECT_FALSE(view_.Shows("擦除芯片完成!"));
  EXPECT_TRUE(view_.Shows("开始更新固件："));
  EXPECT_EQ(bootloader_->Image(), Flashed(file));
}

TEST_F(UpdateFlowTest, AnEchoThatDiffersOnlyInTheHalfRowAbortsTheUpdate) {
  Start();
  bootloader_->set_tamper([](const Report& command, Report& answer) {
    // Page 0, row 1, half 0 is offset 64, the third block of 256 bytes. Only the half byte of its
    // echo is flipped, yet that alone makes the updater stop writing and finish with kFinishAbort.
    if (command[1] == BOOT_WRITE && command[2] == 0 && command[3] == 1 && command[4] == 0) answer[4] ^= 1;
    return true;
  });
  ASSERT_TRUE(Open("fw.bin", Pattern(256)));
  ASSERT_TRUE(updater_.StartUpdate());
  ASSERT_EQ(RunUpdate(), US_FAILED);

  EXPECT_EQ(bootloader_->Sent(BOOT_WRITE).size(), 3U) << "nothing is written after the bad echo";
  const auto finishes = bootloader_->Sent(BOOT_FINISH);
  ASSERT_EQ(finishes.size(), 1U);
  EXPECT_EQ(finishes[0][2], kFinishAbort);
  // The aborting finish is the last command the bootloader receives.
  EXPECT_EQ(bootloader_->received().back()[1], BOOT_FINISH);
  EXPECT_EQ(view_.From("更新固件出错,请重新操作!"), (std::vector<std::string>{"更新固件出错,请重新操作!", ""}));
  EXPECT_FALSE(view_.progress_shown());
  // After the failure the link stays open and the state returns to kConnected. Only the open-file
  // button is enabled, so an update needs the image to be opened again.
  EXPECT_EQ(updater_.state(), core::UpdaterState::kConnected);
  EXPECT_TRUE(view_.open_enabled);
  EXPECT_FALSE(view_.update_enabled);
  EXPECT_TRUE(updater_.link_open());
  EXPECT_EQ(updater_.update_exit_code(), core::UpdateThread::kExitFailed);
}

// The step of a 96-byte update (erase, writes at 0, 32 and 64, finish)
// whose answer never comes.
struct SilentStep {
  // Printed by PrintTo and used as the suffix of each instantiated test's name.
  const char* name;
  // The command whose first matching report loses its answer.
  std::uint8_t command;
  int offset;           // of the silent write
  bool bad_echo_first;  // the write at 32 is echoed wrongly, so the finish aborts
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const SilentStep& step, std::ostream* os) { *os << step.name; }

// A write is matched by the offset rebuilt from page, row and half as page*1024 + row*64 +
// half*32, so page 0, row 1, half 0 gives 64 for last_write. Any other command matches on its code
// alone.
bool Matches(const SilentStep& step, const Report& command) {
  if (command[1] != step.command) return false;
  return command[1] != BOOT_WRITE || command[2] * 1024 + command[3] * 64 + command[4] * 32 == step.offset;
}

// Adds a SilentStep parameter to the updater fixture so that one test body runs once per step.
class TimeOutTest : public UpdaterTest, public ::testing::WithParamInterface<SilentStep> {};

TEST_P(TimeOutTest, NoAnswerRebuildsTheLinkAndReconnects) {
  Start();
  const SilentStep step = GetParam();
  // `silent` is mutable captured state, so only the first matching command loses its answer
  // (returning false drops it). Every later answer passes, including those of the reconnect. With
  // bad_echo_first, byte 10 of each half-1 write echo is inverted; in 96 bytes only the write at
  // 32 has half 1.
  bootloader_->set_tamper([step, silent = false](const Report& command, Report& answer) mutable {
    if (step.bad_echo_first && command[1] == BOOT_WRITE && command[4] == 1) answer[10] ^= 0xFF;
    if (silent || !Matches(step, command)) return true;
    silent = true;
    return false;
  });
  const std::string file = Pattern(96);
  ASSERT_TRUE(Open("fw.bin", file));
  ASSERT_TRUE(updater_.StartUpdate());
  // Every step ends in US_TIMEOUT, even aborting_finish: the lost answer to the abort's finish
  // ends that update as a time-out, not as a failure.
  ASSERT_EQ(RunUpdate(), US_TIMEOUT);
  EXPECT_FALSE(view_.progress_shown());
  EXPECT_FALSE(view_.open_enabled || view_.update_enabled);
  EXPECT_EQ(updater_.update_exit_code(), core::UpdateThread::kExitTimedOut);

  // The time-out rebuilds the link, which sends a second connect. The 96-byte image stays loaded,
  // but StartUpdate is refused until the file is opened again.
  ASSERT_TRUE(RunUntil(US_CONNECTED));
  EXPECT_EQ(view_.From("等待数据超时,将重新建立通信!"),
            (std::vector<std::string>{"等待数据超时,将重新建立通信!", "", "发现USB设备!", "建立通信成功!"}));
  EXPECT_EQ(bootloader_->Sent(BOOT_CONNECT).size(), 2U);
  EXPECT_EQ(updater_.state(), core::UpdaterState::kConnected);
  EXPECT_EQ(updater_.image_length(), 96U) << "the image stays loaded";
  EXPECT_FALSE(view_.update_enabled) << "until an image is opened again";
  EXPECT_FALSE(updater_.StartUpdate());

  // With the tamper cleared, reopening and updating again shows that the rebuilt link carries a
  // full update.
  bootloader_->set_tamper({});
  ASSERT_TRUE(Open("fw.bin", file));
  ASSERT_TRUE(updater_.StartUpdate());
  EXPECT_EQ(RunUpdate(), US_DONE) << "the rebuilt link carries a whole update";
  EXPECT_EQ(bootloader_->Image(), Flashed(file));
}

// Each case is named by its name field, for example
// EachStep/TimeOutTest.NoAnswerRebuildsTheLinkAndReconnects/last_write.
INSTANTIATE_TEST_SUITE_P(EachStep, TimeOutTest,
                         ::testing::Values(SilentStep{"erase", BOOT_ERASE, 0, false},
                                           SilentStep{"first_write", BOOT_WRITE, 0, false},
                                           SilentStep{"last_write", BOOT_WRITE, 64, false},
                                           SilentStep{"finish", BOOT_FINISH, 0, false},
                                           SilentStep{"aborting_finish", BOOT_FINISH, 0, true}),
                         [](const ::testing::TestParamInfo<SilentStep>& step) { return std::string(step.param.name); });

TEST_F(UpdateFlowTest, AFailedOpenKeepsTheImageLoadedBefore) {
  Start();
  const std::string first = Pattern(40);
  ASSERT_TRUE(Open("first.bin", first));
  // The record fails its checksum, so two boxes appear: the checksum error, then the refusal. The
  // 40-byte image opened before stays loaded in kImageLoaded, and the update writes that image,
  // not an empty one.
  ASSERT_TRUE(Open("broken.hex", ":0300000061626300\n:00000001FF\n"));
  EXPECT_EQ(view_.boxes, (std::vector<std::string>{"打开的文件校验有错误！", "暂不支持超过64k的文件！"}));
  EXPECT_EQ(updater_.state(), core::UpdaterState::kImageLoaded) << "the buttons stay as they were";
  EXPECT_EQ(updater_.image_length(), 40U);

  ASSERT_TRUE(updater_.StartUpdate());
  ASSERT_EQ(RunUpdate(), US_DONE);
  EXPECT_EQ(bootloader_->Image(), Flashed(first)) << "not an empty image reported as a complete update";
}

TEST_F(UpdateFlowTest, ButtonsFollowTheStateTable) {
  // Before Start no connect answer has come, so OpenImage is refused with no box.
  EXPECT_FALSE(updater_.OpenImage(dir_.Write("early.bin", "x"))) << "打开文件 is disabled before the connect answer";
  EXPECT_TRUE(view_.boxes.empty());
  Start();
  EXPECT_TRUE(view_.open_enabled);
  EXPECT_FALSE(view_.update_enabled);
  EXPECT_FALSE(updater_.StartUpdate()) << "nothing to write yet";

  ASSERT_TRUE(Open("fw.bin", Pattern(20)));
  EXPECT_EQ(updater_.state(), core::UpdaterState::kImageLoaded);
  EXPECT_TRUE(view_.open_enabled && view_.update_enabled);
  // The dump shows 16 bytes a row after a five-digit hex address, each row ending in \r\n.
  // Pattern(20) gives (i*7+3)%251: 03, 0A, 11 and so on, with four bytes left for the row at
  // 0x00010.
  EXPECT_EQ(view_.dump, "0x00000: 03 0A 11 18 1F 26 2D 34 3B 42 49 50 57 5E 65 6C \r\n0x00010: 73 7A 81 88 ");

  ASSERT_TRUE(updater_.StartUpdate());
  EXPECT_EQ(updater_.state(), core::UpdaterState::kUpdating);
  EXPECT_FALSE(view_.open_enabled || view_.update_enabled);
  // During the update both buttons are off, and both OpenImage and a second StartUpdate are
  // refused.
  EXPECT_FALSE(updater_.OpenImage(dir_.Write("late.bin", "y"))) << "the image cannot change under the update";
  EXPECT_FALSE(updater_.StartUpdate()) << "one update at a time";
  EXPECT_EQ(RunUpdate(), US_DONE);
}

}  // namespace
}  // namespace updater::testing
