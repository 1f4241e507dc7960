/*
 * Checks how Intel HEX text is loaded into a 64 KiB image under the workstation and the updater
 * rules, and how LoadImageFile picks a reader. Each parameterised case erases a fresh image, reads
 * the text with ReadHexText, and compares the whole LoadResult and chosen image bytes. A case
 * whose result value is zero or less must leave every byte erased. The value of a load is one past
 * the highest address written, so an empty data record yields 0 and 16 bytes at 0xFFF0 yield
 * 0x10000. The file tests cover line ends, unopenable paths and the dispatch on the file
 * extension.
 */
#include "common/hex/hex_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/hex/image_loader.h"
#include "tests/support/hex_text.h"
#include "tests/support/temp_dir.h"

namespace common::hex {
namespace {

// Every case that expects success builds its lines with this, so their checksums are right; cases
// hand-write text only where they need exact characters or a wrong checksum.
std::string Record(unsigned address, unsigned type, const std::vector<std::uint8_t>& data) {
  return test_support::IntelHexRecord(address, type, data);
}

// The end-of-file record (type 01); a lower-case "ff" in its place is not taken as the end, as
// end_record_in_lower_case_is_not_found expects.
const std::string kEnd = ":00000001FF\n";

struct Expected {
  std::uint32_t address;
  std::vector<std::uint8_t> bytes;
};

// One run of the reader: the text, the rules it is read under, the full LoadResult expected, and
// spot checks of image bytes.
struct HexCase {
  const char* name;
  std::string text;
  const ReaderRules& rules;
  // A silent refusal, as in the updater cases, is a value of 0 with an empty message.
  LoadResult result;
  std::vector<Expected> expected;  // bytes that must be in the image afterwards
};

class HexReaderTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexReaderTest, LoadsOrRefusesAsExpected) {
  const HexCase& c = GetParam();
  auto image = std::make_unique<ImageBuffer>();
  Erase(*image);
  EXPECT_EQ(ReadHexText(c.text, *image, c.rules), c.result);
  // A refusal must leave no partial data, so in bad_checksum_loses_earlier_records the good record
  // read before the bad line is gone too.
  if (c.result.value <= 0) {
    EXPECT_TRUE(std::all_of(image->begin(), image->end(), [](auto b) { return b == kErased; }))
        << "a refused file leaves the image erased";
  }
  // An expected 0xFF just after written bytes shows that nothing spilled past the record and that
  // the gap stayed erased.
  for (const auto& [address, bytes] : c.expected) {
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      EXPECT_EQ((*image)[address + k], bytes[k]) << "at 0x" << std::hex << address + k;
    }
  }
}

// Its upper address is 0x0000 and so moves nothing, yet the workstation still refuses it while the
// updater passes over it.
const std::string kExtendedLinear = Record(0, 4, {0x00, 0x00});

// Checksum trace for ":03000000020006F5": 0x03+0x02+0x06 = 0x0B, and 0x100-0x0B = 0xF5;
// ":0100030004F7" sums to 0x08, needs 0xF8, so it fails. In the out-of-order case the record at
// 0x21 overwrites the 2 written at 0x21, and the value 0x22 is the highest end, not the last.
// Segment 0x0100 times 16 is 0x1000; with record address 0x10 the byte lands at 0x1010, value
// 0x1011. 0xFFFF plus two bytes, or 0xFFF8 plus nine, reaches 0x10001 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexReaderTest,
    ::testing::Values(
        HexCase{"single_record",
                Record(0x0000, 0, {0x02, 0x00, 0x06}) + kEnd,
                kWorkstationRules,
                {3, {}},
                {{0, {0x02, 0x00, 0x06, 0xFF}}}},
        HexCase{"tool_output_verbatim",
                ":03000000020006F5\n:0300030002010EE9\n:00000001FF\n",
                kWorkstationRules,
                {6, {}},
                {{0, {0x02, 0x00, 0x06, 0x02, 0x01, 0x0E}}}},
        HexCase{"no_final_line_end",
                Record(0x10, 0, {0xAA}) + ":00000001FF",
                kWorkstationRules,
                {0x11, {}},
                {{0x10, {0xAA}}}},
        HexCase{"lower_case_digits",
                ":0200100001ab42\n:00000001FF\n",
                kWorkstationRules,
                {0x12, {}},
                {{0x10, {0x01, 0xAB}}}},
        HexCase{"records_out_of_order_overwrite_and_gaps",
                Record(0x20, 0, {1, 2}) + Record(0x00, 0, {9}) + Record(0x21, 0, {7}) + kEnd,
                kWorkstationRules,
                {0x22, {}},
                {{0x00, {9, 0xFF}}, {0x20, {1, 7}}}},
        HexCase{"junk_between_records_is_ignored",
                "garbage\n" + Record(0, 0, {0x11}) + "  ; note\r\n" + Record(1, 0, {0x22}) + kEnd,
                kWorkstationRules,
                {2, {}},
                {{0, {0x11, 0x22}}}},
        HexCase{"empty_data_record_stores_nothing", Record(0x40, 0, {}) + kEnd, kWorkstationRules, {0, {}}, {}},
        HexCase{"last_record_ends_at_top_of_memory",
                Record(0xFFF0, 0, std::vector<std::uint8_t>(16, 0x5A)) + kEnd,
                kWorkstationRules,
                {0x10000, {}},
                {{0xFFF0, std::vector<std::uint8_t>(16, 0x5A)}}},
        HexCase{"not_a_hex_file", "hello world, no end record here\n", kWorkstationRules, {0, texts::kNotHexFile}, {}},
        HexCase{"end_record_in_lower_case_is_not_found",
                Record(0, 0, {1}) + ":00000001ff\n",
                kWorkstationRules,
                {0, texts::kNotHexFile},
                {}},
        HexCase{"bad_checksum_loses_earlier_records",
                Record(0, 0, {1, 2, 3}) + ":0100030004F7\n" + kEnd,
                kWorkstationRules,
                {0, texts::kRecordChecksumError},
                {}},
        HexCase{"truncated_record_fails_its_checksum",
                ":10000000AABB\n:00000001FF",
                kWorkstationRules,
                {0, texts::kRecordChecksumError},
                {}},
        HexCase{"extended_linear_address_refused",
                kExtendedLinear + Record(0, 0, {1}) + kEnd,
                kWorkstationRules,
                {0, texts::kBeyond64K},
                {}},
        HexCase{"segment_address_refused",
                Record(0, 2, {0x10, 0x00}) + Record(0, 0, {1}) + kEnd,
                kWorkstationRules,
                {0, texts::kBeyond64K},
                {}},
        HexCase{
            "end_record_before_data_refused", kEnd + Record(0, 0, {1}), kWorkstationRules, {0, texts::kBeyond64K}, {}},
        HexCase{"data_past_0xFFFF_refused",
                Record(0xFFFF, 0, {1, 2}) + kEnd,
                kWorkstationRules,
                {0, texts::kBeyond64K},
                {}},
        HexCase{"updater_passes_over_extended_address",
                kExtendedLinear + Record(0x1000, 0, {0xC3}) + Record(0, 5, {0, 0, 0, 0}) + kEnd,
                kUpdaterRules,
                {0x1001, {}},
                {{0x1000, {0xC3}}}},
        HexCase{"updater_refuses_data_an_extended_linear_address_moves_past_0xFFFF",
                Record(0, 4, {0x00, 0x01}) + Record(0, 0, std::vector<std::uint8_t>(16, 0x5A)) + kEnd,
                kUpdaterRules,
                {0, {}},
                {}},
        HexCase{"updater_refuses_data_an_extended_segment_address_moves_past_0xFFFF",
                Record(0, 2, {0x10, 0x00}) + Record(0, 0, {1}) + kEnd,
                kUpdaterRules,
                {0, {}},
                {}},
        HexCase{"updater_lands_data_at_a_segment_address_inside_64k",
                Record(0, 2, {0x01, 0x00}) + Record(0x0010, 0, {0xC3}) + kEnd,
                kUpdaterRules,
                {0x1011, {}},
                {{0x1010, {0xC3}}}},
        HexCase{"updater_takes_a_linear_address_back_to_0",
                Record(0, 4, {0x00, 0x01}) + Record(0, 4, {0x00, 0x00}) + Record(0x20, 0, {7}) + kEnd,
                kUpdaterRules,
                {0x21, {}},
                {{0x20, {7}}}},
        HexCase{"updater_checks_address_records",
                ":020000040000FB\n" + Record(0, 0, {1}) + kEnd,
                kUpdaterRules,
                {0, texts::kRecordChecksumError},
                {}},
        HexCase{"updater_refuses_data_past_0xFFFF_silently",
                Record(0xFFF8, 0, std::vector<std::uint8_t>(9, 0)) + kEnd,
                kUpdaterRules,
                {0, {}},
                {}},
        HexCase{"updater_still_checks_data_records",
                ":0100000001FF\n" + kEnd,
                kUpdaterRules,
                {0, texts::kRecordChecksumError},
                {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HexReaderFile, CrLfAndLfFilesLoadTheSameImage) {
  test_support::TempDir dir;
  const std::string lf = Record(0, 0, {1, 2, 3, 4}) + Record(4, 0, {5}) + kEnd;
  std::string crlf;
  // Each '\n' becomes "\r\n", so the two files differ only in their line ends.
  for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

  auto from_lf = std::make_unique<ImageBuffer>();
  auto from_crlf = std::make_unique<ImageBuffer>();
  Erase(*from_lf);
  Erase(*from_crlf);
  // The value is 5 because the last data byte sits at address 4.
  EXPECT_EQ(ReadHexFile(dir.Write("lf.hex", lf), *from_lf, kWorkstationRules), (LoadResult{5, {}}));
  EXPECT_EQ(ReadHexFile(dir.Write("crlf.hex", crlf), *from_crlf, kWorkstationRules), (LoadResult{5, {}}));
  // The whole images are compared, erased bytes included.
  EXPECT_EQ(*from_lf, *from_crlf);
}

TEST(HexReaderFile, MissingFileCannotBeOpened) {
  test_support::TempDir dir;
  auto image = std::make_unique<ImageBuffer>();
  EXPECT_EQ(ReadHexFile(dir / "absent.hex", *image, kWorkstationRules), (LoadResult{-1, texts::kHexOpenError}));
  // A directory path gives the same open error as a missing file.
  EXPECT_EQ(ReadHexFile(dir.path(), *image, kWorkstationRules), (LoadResult{-1, texts::kHexOpenError}));
}

TEST(ImageLoader, DispatchesOnTheLowerCasedExtension) {
  test_support::TempDir dir;
  auto image = std::make_unique<ImageBuffer>();
  const std::string hex = Record(0, 0, {0x42}) + kEnd;

  (*image)[7] = 0;
  // Byte 7 was set to 0 just before; LoadImageFile erases the image itself, so the byte reads
  // erased afterwards.
  EXPECT_EQ(LoadImageFile(dir.Write("a.Hex", hex), *image, kWorkstationRules), (LoadResult{1, {}}));
  EXPECT_EQ((*image)[0], 0x42);
  EXPECT_EQ((*image)[7], kErased) << "the image is erased before every load";

  // The upper-case ".BIN" still goes to the binary reader, whose value is the file size, 2.
  EXPECT_EQ(LoadImageFile(dir.Write("a.BIN", "\x01\x02"), *image, kWorkstationRules), (LoadResult{2, {}}));
  // An unknown extension loads nothing and gives no message, yet the image is still erased, as the
  // next check shows.
  EXPECT_EQ(LoadImageFile(dir.Write("a.txt", hex), *image, kWorkstationRules), (LoadResult{0, {}}));
  EXPECT_EQ((*image)[0], kErased);
  // The text after the last dot comes back lower-cased, and an empty string when there is no dot.
  EXPECT_EQ(LowerCaseExtension("dir.v2/FIRMWARE.HeX"), "hex");
  EXPECT_EQ(LowerCaseExtension("noextension"), "");
}

}  // namespace
}  // namespace common::hex
