/*
 * Tests for OpenImageFile, which loads a .hex or raw file into a WriteImage for the chosen
 * IC_type. It reports what happened as Notices, each either a message box or a message-list line.
 * On acceptance it fills the image's length and checksum and a hex dump for the write pane. It
 * refuses files too large for the chip, files holding only erased bytes, and malformed hex.
 */
#include "workstation/images/open_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/hex/hex_dump.h"
#include "tests/support/temp_dir.h"

namespace workstation::images {
namespace {

using common::text::Language;
using Kind = Notice::Kind;

class OpenImageTest : public ::testing::Test {
 protected:
  // Every open goes into the fixture's single image_, so later checks read the state that this
  // call left behind.
  OpenImageOutcome Open(const std::filesystem::path& file, int IC_type, Language language = Language::kChinese) {
    return OpenImageFile(*image_, file, IC_type, language);
  }
  // The size goes into the file name, so each case writes its own file instead of overwriting the
  // previous one.
  std::filesystem::path Binary(std::size_t size, char fill = 0x11) {
    return dir_.Write("image" + std::to_string(size) + ".bin", std::string(size, fill));
  }

  test_support::TempDir dir_;
  std::unique_ptr<WriteImage> image_ = std::make_unique<WriteImage>();
};

TEST_F(OpenImageTest, AcceptedImageShowsItsChecksumAndDump) {
  const auto outcome = Open(dir_.Write("fw.HEX", ":03000000616263D7\n:00000001FF\n"), 0);
  EXPECT_EQ(outcome.notices, (Notices{{Kind::kMessageList, "CheckSum Value：0xFFFFFED7"}}));
  // The dump shows a five-digit hex offset and then each byte followed by a space.
  EXPECT_EQ(outcome.write_pane, "0x00000: 61 62 63 ");
  EXPECT_TRUE(outcome.page_effects.hex_reader_ran);
  EXPECT_EQ(image_->length, 3U);
  EXPECT_EQ(image_->checksum, 0xFFFFFED7U);
  EXPECT_TRUE(image_->file_loaded);
  EXPECT_TRUE(image_->fresh_load);
  EXPECT_EQ(image_->last_extension, "hex");
}

// The largest accepted sizes are 16382 for chip 0, 8191 for chip 1 and 0xFC00 for chip 10; one
// byte more is refused. For chip 1 the English run expects the same Chinese text as the Chinese
// one.
TEST_F(OpenImageTest, SizeLimitIsInclusive) {
  struct Case {
    int IC_type;
    std::size_t size;
    Language language;
    Notices notices;
  };
  const std::string zq3120_sum = "CheckSum Value：0x";
  for (const Case& c : {
           Case{0, 16382, Language::kChinese, {}},
           Case{0, 16383, Language::kChinese, {{Kind::kMessageBox, "ZQ3120A不支持超过16k的文件!"}}},
           Case{0, 16383, Language::kEnglish, {{Kind::kMessageBox, "Error!The size of the file exceeds 16k!"}}},
           Case{1, 8191, Language::kChinese, {}},
           Case{1, 8192, Language::kEnglish, {{Kind::kMessageBox, "ZQ3101A不支持超过8k的文件!"}}},
           Case{10, 0xFC00, Language::kChinese, {}},
           Case{10, 0xFC01, Language::kChinese, {{Kind::kMessageBox, "ZQ4905不支持超过63k的文件!"}}},
       }) {
    // Length is set even on refusal, and the refused bytes stay in the buffer while checksum and
    // pane stay empty.
    const auto outcome = Open(Binary(c.size), c.IC_type, c.language);
    const bool accepted = c.notices.empty();
    EXPECT_EQ(image_->file_loaded, accepted) << c.IC_type << " " << c.size;
    EXPECT_EQ(image_->length, c.size);
    if (accepted) {
      ASSERT_EQ(outcome.notices.size(), 1U);
      EXPECT_EQ(outcome.notices[0].kind, Kind::kMessageList);
      EXPECT_NE(image_->checksum, 0U);
    } else {
      EXPECT_EQ(outcome.notices, c.notices);
      EXPECT_EQ(image_->checksum, 0U);
      EXPECT_EQ(outcome.write_pane, "");
      EXPECT_EQ(image_->buffer[c.size - 1], 0x11) << "a refused image stays in the buffer";
    }
  }
}

// A file a reader refused is not also said to be too big, and one that holds
// nothing is said to hold nothing.
TEST_F(OpenImageTest, NothingUsableLoadedSaysWhyOnce) {
  struct Case {
    std::string name;
    std::string contents;
    Notices notices;
  };
  const Notice size{Kind::kMessageBox, "ZQ3150不支持超过16k的文件!"};
  const Notice nothing{Kind::kMessageBox, "文件中没有程序数据!"};
  for (const Case& c : {
           // Chip 3 throughout. A 16 KiB file of 0xFF trims down to nothing and gets the same
           // message as an empty one. An extension other than .hex or .bin gets the chip's size
           // message even for a file of a few bytes.
           Case{"only-erased.hex", ":02000000FFFF00\n:00000001FF\n", {nothing}},
           Case{"no-data.hex", ":00000001FF\n", {nothing}},
           Case{"empty.bin", "", {nothing}},
           Case{"blank.bin", std::string(0x4000, '\xFF'), {nothing}},
           Case{"text.hex", "no records\n", {{Kind::kMessageBox, "文件不是HEX文件！"}}},
           Case{"wide.hex",
                ":020000040000FA\n:0100000001FE\n:00000001FF\n",
                {{Kind::kMessageBox, "不支持超过64K的文件!"}}},
           Case{"bad.hex", ":0100000001FF\n:00000001FF\n", {{Kind::kMessageBox, "打开的文件校验有错误！"}}},
           Case{"notes.txt", ":0100000001FE\n:00000001FF\n", {size}},
           Case{"full.bin", std::string(0x10000, 0), {size}},
       }) {
    const auto outcome = Open(dir_.Write(c.name, c.contents), 3);
    EXPECT_EQ(outcome.notices, c.notices) << c.name;
    EXPECT_FALSE(image_->file_loaded) << c.name;
    EXPECT_EQ(image_->length, 0U) << c.name;
  }
  // A missing file reports a Bin open error, yet last_path still records the chosen path.
  const auto missing = Open(dir_ / "missing.bin", 3);
  EXPECT_EQ(missing.notices, (Notices{{Kind::kMessageBox, "Bin文件打开错误!"}}));
  EXPECT_EQ(image_->last_path, dir_ / "missing.bin") << "the choice is kept although its load failed";
}

TEST_F(OpenImageTest, TrailingErasedBytesAreTrimmedInnerOnesKept) {
  // Of six bytes, the last two 0xFF are trimmed and the two between 0x01 and 0x02 stay, which
  // gives length 4.
  Open(dir_.Write("inner.bin", std::string("\x01\xFF\xFF\x02\xFF\xFF", 6)), 2);
  EXPECT_EQ(image_->length, 4U);
  EXPECT_TRUE(image_->file_loaded);
}

TEST_F(OpenImageTest, ChipOutsideTheCatalogueShowsNeitherChecksumNorSizeMessage) {
  // For these three IC_type values, open adds no notice and leaves the image unloaded.
  for (const int IC_type : {-1, 14, 200}) {
    const auto outcome = Open(Binary(16), IC_type);
    EXPECT_TRUE(outcome.notices.empty()) << IC_type;
    EXPECT_FALSE(image_->file_loaded);
  }
}

TEST_F(OpenImageTest, OnlyHexFilesUnlockTheChipPages) {
  // Only a .hex file, even one that fails to parse, sets hex_reader_ran; a .bin never does.
  EXPECT_TRUE(Open(dir_.Write("broken.hex", "x"), 1).page_effects.hex_reader_ran) << "successfully or not";
  EXPECT_FALSE(Open(Binary(4), 1).page_effects.hex_reader_ran);
}

}  // namespace
}  // namespace workstation::images
