// The one-click write's reload and the EEPROM cells: the write's own size
// check (empty images accepted for the older chips, its own texts), and
// where an edited EEPROM cell lands for each kind of chip.
#include "workstation/images/reload_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/temp_dir.h"
#include "workstation/images/programming_buffers.h"

namespace workstation::images {
namespace {

using common::text::Language;
using Kind = Notice::Kind;

class ReloadImageTest : public ::testing::Test {
 protected:
  OpenImageOutcome Reload(std::size_t size, int IC_type, Language language) {
    image_->last_path = dir_.Write("fw.bin", std::string(size, '\x42'));
    image_->last_extension = "bin";
    return ReloadWriteImage(*image_, IC_type, language);
  }

  test_support::TempDir dir_;
  std::unique_ptr<WriteImage> image_ = std::make_unique<WriteImage>();
};

TEST_F(ReloadImageTest, SizeCheckOfTheWriteDiffersFromTheOpenButtons) {
  struct Case {
    int IC_type;
    std::size_t size;
    Language language;
    Notices notices;
  };
  const Case cases[] = {
      // An empty image passes for IC_type 0..7 and is programmed as it is.
      {0, 0, Language::kEnglish, {{Kind::kMessageList, "打开文件的CheckSum值为：0xffffffff"}}},
      {7, 0, Language::kChinese, {{Kind::kMessageList, "打开文件的CheckSum值为：0xffffffff"}}},
      // Above, an empty image is refused, as one holding nothing rather than as too big.
      {8, 0, Language::kEnglish, {{Kind::kMessageBox, "The file holds no program data!"}}},
      // The ZQ3120 row has no English message here, and a lower-case checksum.
      {0, 16383, Language::kEnglish, {{Kind::kMessageBox, "ZQ3120A不支持超过16k的文件!"}}},
      {0, 2, Language::kChinese, {{Kind::kMessageList, "打开文件的CheckSum值为：0xffffffbd"}}},
      {9, 16321, Language::kChinese, {{Kind::kMessageBox, "ZQ4802AM16不支持超过16k的文件!"}}},
      {9, 16321, Language::kEnglish, {{Kind::kMessageBox, "ZQ4802Am16 Error!The size of the file exceeds 16k!"}}},
      {9, 2, Language::kChinese, {{Kind::kMessageList, "CheckSum Value：0xffffffbd"}}},
      {10, 2, Language::kChinese, {{Kind::kMessageList, "打开文件的CheckSum值为：0xffffffbd"}}},
      {13, 2, Language::kChinese, {{Kind::kMessageList, "打开文件的CheckSum值为：0xFFFFFFBD"}}},
      {13, 0x3C01, Language::kChinese, {{Kind::kMessageBox, "MCU04不支持超过15k的文件!"}}},
  };
  for (const Case& c : cases) {
    const auto outcome = Reload(c.size, c.IC_type, c.language);
    ASSERT_EQ(outcome.notices.size(), 1U);
    EXPECT_EQ(outcome.notices[0].kind, c.notices[0].kind) << c.IC_type;
    EXPECT_EQ(outcome.notices[0].text, c.notices[0].text) << "IC_type " << c.IC_type << ", " << c.size << " bytes";
    EXPECT_EQ(image_->file_loaded, c.notices[0].kind == Kind::kMessageList) << c.IC_type;
    EXPECT_EQ(image_->length, c.size) << "a refused image keeps its length and is still programmed";
  }
}

TEST(EepromCellTest, AnEditLandsWhereTheChipKeepsItsEepromData) {
  struct Case {
    int IC_type;
    std::size_t index;
    std::size_t in_write_buffer;  // 0: not there
    std::size_t in_eeprom_buffer;
  };
  constexpr std::size_t kNowhere = 0;
  const Case cases[] = {
      {11, 10, kNowhere, 10},  // ZQ4904: the EEPROM write buffer
      {13, 1023, kNowhere, 1023},
      {7, 10, 0x9000 + 10, kNowhere},  // ZQ3106: inside the write buffer
      {5, 2047, 0x9000 + 2047, kNowhere},
      {1, 10, kNowhere, kNowhere},    // ZQ3101 has no EEPROM
      {7, 2048, kNowhere, kNowhere},  // past the 2 KiB block
  };
  for (const Case& c : cases) {
    auto buffers = std::make_unique<ProgrammingBuffers>();
    StoreEepromCell(*buffers, c.IC_type, c.index, 0x5A);
    for (std::size_t i = 0; i < buffers->write.buffer.size(); ++i) {
      ASSERT_EQ(buffers->write.buffer[i], i == c.in_write_buffer && c.in_write_buffer != kNowhere ? 0x5A : 0xFF)
          << "IC_type " << c.IC_type << " write buffer byte " << i;
    }
    for (std::size_t i = 0; i < buffers->eeprom_write.size(); ++i) {
      ASSERT_EQ(buffers->eeprom_write[i], i == c.in_eeprom_buffer && c.in_eeprom_buffer != kNowhere ? 0x5A : 0xFF)
          << "IC_type " << c.IC_type << " EEPROM buffer byte " << i;
    }
  }
}

}  // namespace
}  // namespace workstation::images
