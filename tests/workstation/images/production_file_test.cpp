/*
 * Tests for the production (.vx) file: PlanProductionFile checks the loaded image against the chip
 * and builds the name and extension. WriteProductionFile appends a trailer to the image and writes
 * it out, and ReadProductionFile parses a file back into a buffer. CreateProductionFile runs plan,
 * save dialog and write in that order. Creation consumes the loaded image whether it succeeds or
 * not. The fixture loads a synthetic image and reads files into a separate buffer, so a round trip
 * can be compared byte for byte.
 */
#include "workstation/images/production_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/hex/image_checksum.h"
#include "common/text/format.h"
#include "tests/support/temp_dir.h"
#include "workstation/images/open_image.h"

namespace workstation::images {
namespace {

using common::text::Language;
using Kind = Notice::Kind;

// 2019-08-20 08:08:48 UTC, 16:08:48 in UTC+8.
const auto kNoon = std::chrono::system_clock::from_time_t(1566288528);

class ProductionFileTest : public ::testing::Test {
 protected:
  // A loaded image of `length` bytes (values 1, 2, 3, …), as "打开文件" leaves it.
  void Load(std::uint32_t length) {
    // Erasing first means every byte past `length` is erased, and the read-back checks depend on
    // that.
    common::hex::Erase(image_->buffer);
    // i % 251 + 1 stays in 1 to 251, so no data byte is 0 or 0xFF, and data cannot be mistaken for
    // padding or be trimmed.
    for (std::uint32_t i = 0; i < length; ++i) image_->buffer[i] = static_cast<std::uint8_t>(i % 251 + 1);
    image_->length = length;
    image_->checksum = common::hex::ImageChecksum({image_->buffer.data(), length});
    image_->file_loaded = true;
  }
  // The writer adds the plan's extension to the base path "out", so the returned path is the file
  // actually written; the plan is kept so tests can check its name and extension.
  std::filesystem::path Create(int IC_type, std::vector<std::uint8_t> config, int mode = 2) {
    Notices notices;
    const auto plan = PlanProductionFile(*image_, IC_type, config, mode, kNoon, Language::kChinese, notices);
    EXPECT_TRUE(plan.has_value());
    last_plan_ = *plan;
    WriteProductionFile(*image_, *plan, dir_ / "out", Language::kChinese, notices);
    return dir_ / ("out" + plan->extension);
  }
  // Each read gets a freshly erased buffer, kept in read_buffer_ so the test can inspect what the
  // read placed where.
  ProductionFileRead Read(const std::filesystem::path& file) {
    auto buffer = std::make_unique<common::hex::ImageBuffer>();
    common::hex::Erase(*buffer);
    auto read = ReadProductionFile(file, *buffer);
    read_buffer_ = std::move(buffer);
    return read;
  }

  test_support::TempDir dir_;
  std::unique_ptr<WriteImage> image_ = std::make_unique<WriteImage>();
  std::unique_ptr<common::hex::ImageBuffer> read_buffer_;
  ProductionFilePlan last_plan_;
};

TEST_F(ProductionFileTest, Zq3101RoundTrip) {
  Load(0x1234);
  const auto original = image_->buffer;
  const auto file = Create(1, {0xEA});
  const std::string bytes = test_support::ReadFile(file);
  // 0x1234 image bytes plus a 3-byte trailer (IC_type, config byte, IC_type) give 0x1237.
  ASSERT_EQ(bytes.size(), 0x1237U);
  EXPECT_EQ(bytes.substr(0x1234), std::string("\x01\xEA\x01", 3));
  EXPECT_FALSE(image_->file_loaded) << "creating consumes the loaded image";
  // The name holds the checksum as 0x%08x, the config byte and the UTC+8 time of kNoon.
  EXPECT_EQ(last_plan_.suggested_name,
            "ZQ3101量产_" + common::text::Format("0x%08x_0xea_", image_->checksum) + "2019_08_20_16_08_48");

  const auto read = Read(file);
  EXPECT_EQ(read.result, 0x1234);
  EXPECT_EQ(read.IC_type, 1);
  EXPECT_EQ(read.config_byte, 0xEA);
  EXPECT_EQ(read.notices, (Notices{{Kind::kMessageList, "打开VX文件，信息如下："},
                                   {Kind::kMessageList, "IC_type = 1，芯片为ZQ3101系列"},
                                   {Kind::kMessageList, "CFG0 = 0xea"}}));
  EXPECT_TRUE(std::equal(original.begin(), original.begin() + 0x1234, read_buffer_->begin()));
  // The read gives back the image length and leaves the trailer's place erased.
  EXPECT_EQ((*read_buffer_)[0x1234], 0xFF) << "the trailer does not stay in the image";
}

TEST_F(ProductionFileTest, EepromChipsPadToTheNextSixteenAndCarryTheBlock) {
  // Both lengths pad to 0x110: 0x100 moves on to the following multiple of 16 although it already
  // is one. The 2048-byte block copied from buffer offset 0x9000 ends at 0x910, and the 5-byte
  // trailer brings the file to 0x915.
  for (const std::uint32_t length : {0x100U, 0x105U}) {
    Load(length);
    for (int i = 0; i < 2048; ++i) image_->buffer[0x9000 + i] = static_cast<std::uint8_t>(i * 3);
    const auto file = Create(7, {0x5C});
    const std::string bytes = test_support::ReadFile(file);
    ASSERT_EQ(bytes.size(), 0x915U) << length;
    // Block byte 5 was written as 5 * 3 = 15.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0x110 + 5]), 15) << "the block starts at 0x110";
    // The trailer holds the low byte of the length, 0x00 or 0x05 here.
    EXPECT_EQ(bytes.substr(0x910), std::string("\x07\x5C\x01") + static_cast<char>(length & 0xFF) + "\x07");

    const auto read = Read(file);
    EXPECT_EQ(read.result, static_cast<std::int32_t>(length));
    EXPECT_TRUE(read.eeprom_block_loaded);
    // The read puts the block back at 0x9000 instead of leaving it after the image.
    EXPECT_EQ((*read_buffer_)[0x9000 + 5], 15);
    EXPECT_EQ(read.notices.back().text, "CFG0 = 0x5c");
  }
}

TEST_F(ProductionFileTest, AntiSerialModeChoosesByteAndExtension) {
  struct Case {
    int selection;
    std::uint8_t byte;
    const char* extension;
    int read_back;
  };
  // For chip 11 the selection picks both the trailer's middle byte and the extension, and the read
  // reports the selection back. The config bytes are empty here.
  for (const Case& c : {Case{1, 0x10, ".nvx", 1}, Case{0, 0x01, ".mvx", 0}, Case{2, 0x00, ".vx", 2}}) {
    Load(64);
    const auto file = Create(11, {}, c.selection);
    EXPECT_EQ(last_plan_.extension, c.extension);
    const std::string bytes = test_support::ReadFile(file);
    EXPECT_EQ(bytes.substr(64), std::string("\x0B") + static_cast<char>(c.byte) + "\x0B");
    EXPECT_EQ(Read(file).anti_serial_selection, c.read_back);
  }
  // This checks the name from the last case, selection 2.
  EXPECT_EQ(last_plan_.suggested_name.substr(0, 11), "QOR_ZQ4905_");
}

TEST_F(ProductionFileTest, DamagedOrForeignFilesAreRefusedWithoutReadingOutsideThem) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // Twenty data bytes followed by a chip-7 trailer whose block would have to lie before the start
  // of the file.
  const std::string short_block = std::string(20, '\x11') + "\x07\x00\x01\x00\x07";  // block would lie outside
  // The first and last trailer bytes of mismatch.vx disagree (2 against 1), and short.vx is too
  // short to hold a trailer at all. Each refusal returns -1 with no IC_type.
  for (const Case& c :
       {Case{"e.vx", std::string("\x01\x02\x0E", 3), "文件不是VX文件！"}, Case{"empty.vx", "", "文件不是VX文件！"},
        Case{"mismatch.vx", std::string("\x02\x00\x01", 3), "VX文件内容错误，请重新生成！"},
        Case{"short.vx", std::string("\x00\x00", 2), "VX文件内容错误，请重新生成！"},
        Case{"block.vx", short_block, "VX文件内容错误，请重新生成！"}}) {
    const auto read = Read(dir_.Write(c.name, c.bytes));
    EXPECT_EQ(read.result, -1) << c.name;
    EXPECT_FALSE(read.IC_type.has_value()) << c.name;
    EXPECT_EQ(read.notices.back(), (Notice{Kind::kMessageBox, c.message})) << c.name;
  }
  EXPECT_EQ(Read(dir_ / "absent.vx").notices, (Notices{{Kind::kMessageBox, "vx文件打开错误!"}}));
  // A 64 KiB file is not refused with -1; it loads nothing and returns 0.
  EXPECT_EQ(Read(dir_.Write("big.vx", std::string(0x10000, '\x01'))).result, 0) << "too long: an empty load";
}

TEST_F(ProductionFileTest, CreatingNeedsALoadedImageAndReportsFailures) {
  Notices notices;
  // Planning without a loaded image fails and asks for a file in the chosen language.
  EXPECT_FALSE(PlanProductionFile(*image_, 1, std::vector<std::uint8_t>{0xEA}, 2, kNoon, Language::kEnglish, notices));
  EXPECT_EQ(notices, (Notices{{Kind::kMessageBox, "Please open the file to be converted!"}}));

  Load(16);
  notices.clear();
  const auto plan =
      PlanProductionFile(*image_, 1, std::vector<std::uint8_t>{0xEA}, 2, kNoon, Language::kChinese, notices);
  // Writing into a folder that does not exist reports the failure, and the image is still
  // consumed.
  WriteProductionFile(*image_, *plan, dir_ / "missing-folder" / "out", Language::kChinese, notices);
  EXPECT_EQ(notices, (Notices{{Kind::kMessageBox, "未能创建VX文件！"}}));
  EXPECT_FALSE(image_->file_loaded);

  Load(16);
  notices.clear();
  // Language{7} has no message texts, so nothing is reported, but the file is still written.
  const auto quiet = PlanProductionFile(*image_, 1, std::vector<std::uint8_t>{0xEA}, 2, kNoon, Language{7}, notices);
  WriteProductionFile(*image_, *quiet, dir_ / "quiet", Language{7}, notices);
  EXPECT_TRUE(notices.empty()) << "only Chinese and English have these messages";
  EXPECT_TRUE(std::filesystem::exists(dir_ / "quiet.vx"));
}

// The whole button: the Save dialog gets the suggested name and the filter;
// cancelling it says so in either language and still consumes the image.
TEST_F(ProductionFileTest, TheSaveDialogNamesTheFileOrCancelsTheCreation) {
  struct Case {
    Language language;
    bool cancel;
    Notices notices;
  };
  const std::string chosen = dir_.Utf8("chosen");
  const Case cases[] = {
      {Language::kChinese, true, {{Kind::kMessageBox, "请选择保存路径！"}}},
      {Language::kEnglish, true, {{Kind::kMessageBox, "Please choose the file path!"}}},
      {Language::kChinese,
       false,
       {{Kind::kMessageList, "正在生成VX文件，命名如下："},
        {Kind::kMessageList, chosen},
        {Kind::kMessageList, "VX文件已生成！"},
        {Kind::kMessageBox, "VX文件已生成！"}}},
  };
  for (const Case& c : cases) {
    Load(16);
    std::string asked_name;
    std::string asked_filter;
    Notices notices;
    // The dialog callback receives the plan and the filter string and returns the chosen path, or
    // nullopt for cancel.
    const auto written = CreateProductionFile(
        *image_, 1, std::vector<std::uint8_t>{0xEA}, 2, kNoon, c.language,
        [&](const ProductionFilePlan& plan, std::string_view filter) -> std::optional<std::filesystem::path> {
          asked_name = plan.suggested_name;
          asked_filter = filter;
          if (c.cancel) return std::nullopt;
          return dir_ / "chosen";
        },
        notices);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(asked_filter, "Save Files (*.vx)|*.vx||");
    EXPECT_TRUE(asked_name.starts_with("ZQ3101量产_0x")) << asked_name;
    EXPECT_FALSE(image_->file_loaded);
    // Even after a cancel the 3-byte trailer stays appended to the 16-byte image.
    EXPECT_EQ(image_->length, 16U + 3) << "the trailer stays appended";
    EXPECT_EQ(written.has_value(), !c.cancel);
    if (written) {
      EXPECT_EQ(test_support::ReadFile(*written).size(), 16U + 3);
    }
  }
}

// An image loaded under ZQ4905 and kept across a switch to a smaller chip:
// longer than 63,472 bytes the EEPROM chips' padding, block and trailer would
// run past the 64 KiB buffer; with the block start between 0x9000 and 0x9800
// the block would be copied onto itself. Both are refused with the chip's
// size message before anything is appended.
TEST_F(ProductionFileTest, ImageLongerThanTheChipTakesIsRefusedUntouched) {
  struct Case {
    int IC_type;
    std::uint32_t length;
    const char* message;
  };
  // 63480 exceeds the 63472 limit for the EEPROM chips. 0x9100 pads to 0x9110, which lies inside
  // the source block at 0x9000 to 0x9800. The chip-1 case is a plain size limit.
  for (const Case& c :
       {Case{5, 63480, "ZQ3105/54/07不支持超过16k的文件!"}, Case{7, 0xFC00, "ZQ3106不支持超过30k的文件!"},
        Case{7, 0x9100, "ZQ3106不支持超过30k的文件!"}, Case{1, 8192, "ZQ3101A不支持超过8k的文件!"}}) {
    SCOPED_TRACE(std::to_string(c.IC_type) + ", " + std::to_string(c.length) + " bytes");
    Load(c.length);
    const auto before = image_->buffer;
    Notices notices;
    EXPECT_FALSE(
        PlanProductionFile(*image_, c.IC_type, std::vector<std::uint8_t>{0x5C}, 2, kNoon, Language::kChinese, notices));
    EXPECT_EQ(notices, (Notices{{Kind::kMessageBox, c.message}}));
    EXPECT_EQ(image_->length, c.length);
    EXPECT_TRUE(image_->buffer == before) << "nothing appended";
  }

  // At the limit the file is made, and opens again.
  Load(30656);
  const auto read = Read(Create(7, {0x5C}));
  EXPECT_EQ(read.result, 30656);
  EXPECT_TRUE(read.eeprom_block_loaded);
}

TEST_F(ProductionFileTest, TimeStampIsUtcPlusEightIntoTheNextDay) {
  Load(8);
  Notices notices;
  // 23:30 UTC plus eight hours is 07:30 the next day, and the name carries that local time.
  const auto late = std::chrono::system_clock::from_time_t(1566343800);  // 2019-08-20 23:30:00 UTC
  const auto plan =
      PlanProductionFile(*image_, 0, std::vector<std::uint8_t>{0x87, 0x0F}, 2, late, Language::kChinese, notices);
  EXPECT_TRUE(plan->suggested_name.ends_with("2019_08_21_07_30_00"));
  // Chip 0 takes both config bytes, placed between two copies of its IC_type byte 0.
  EXPECT_EQ(std::vector<int>(image_->buffer.begin() + 8, image_->buffer.begin() + 12),
            (std::vector<int>{0, 0x87, 0x0F, 0}));
}

TEST_F(ProductionFileTest, OpeningOneSwitchesTheChipBeforeTheSizeCheck) {
  Load(100);
  const auto file = Create(13, {0x3C});
  // Chip 1 is selected, but the file's trailer switches the outcome to chip 13, so the size check
  // uses chip 13's limit. The checksum notice uses uppercase hex here.
  const auto outcome = OpenImageFile(*image_, file, 1, Language::kChinese);
  EXPECT_EQ(outcome.IC_type, 13);
  EXPECT_TRUE(image_->file_loaded);
  EXPECT_EQ(image_->length, 100U);
  EXPECT_EQ(outcome.notices.back().text, common::text::Format("打开文件的CheckSum值为：0x%08X", image_->checksum));
  ASSERT_TRUE(outcome.production_file.has_value());
  EXPECT_FALSE(outcome.production_file->config_byte.has_value()) << "MCU04 only reports its byte";
}

}  // namespace
}  // namespace workstation::images
