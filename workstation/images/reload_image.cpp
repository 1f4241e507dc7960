#include "workstation/images/reload_image.h"

#include <array>

#include "workstation/shell/chip_catalogue.h"

namespace workstation::images {
namespace {

using common::text::TextPair;

struct ReloadRow {
  bool accepts_empty;
  TextPair size_message;
  std::string_view checksum_format;
};

constexpr std::string_view kLower = "打开文件的CheckSum值为：0x%08x";
constexpr std::string_view kUpper = "打开文件的CheckSum值为：0x%08X";
constexpr std::string_view kEnglish = "CheckSum Value：0x%08x";

// By IC_type; the limits are the catalogue's.
constexpr std::array<ReloadRow, 14> kRows{{
    {true, {"ZQ3120A不支持超过16k的文件!"}, kLower},
    {true, {"ZQ3101A不支持超过8k的文件!"}, kLower},
    {true, {"ZQ3102A不支持超过32k的文件!"}, kLower},
    {true, {"ZQ3150不支持超过16k的文件!"}, kLower},
    {true, {"ZQ3160不支持超过32k的文件!"}, kLower},
    {true, {"ZQ3105/54/07不支持超过16k的文件!"}, kLower},
    {true, {"ZQ3105W/3103不支持超过16k的文件!"}, kLower},
    {true, {"ZQ3106不支持超过30k的文件!"}, kLower},
    {false, {"ZQ4902AM不支持超过16k的文件!", "ZQ4902AM Error!The size of the file exceeds 16k!"}, kEnglish},
    {false, {"ZQ4802AM16不支持超过16k的文件!", "ZQ4802Am16 Error!The size of the file exceeds 16k!"}, kEnglish},
    {false, {"ZQ4905不支持超过63k的文件!"}, kLower},
    {false, {"ZQ4904不支持超过48k的文件!"}, kLower},
    {false, {"ZQ4903不支持超过32k的文件!"}, kLower},
    {false, {"MCU04不支持超过15k的文件!"}, kUpper},
}};

}  // namespace

OpenImageOutcome ReloadWriteImage(WriteImage& image, int IC_type, common::text::Language language) {
  OpenImageOutcome outcome;
  outcome.IC_type = IC_type;
  LoadLastFile(image, outcome);
  std::optional<SizeRule> rule;
  if (const shell::ChipEntry* chip = shell::FindChip(outcome.IC_type)) {
    const ReloadRow& row = kRows[static_cast<std::size_t>(outcome.IC_type)];
    rule = SizeRule{chip->image_limit, row.accepts_empty, row.checksum_format, row.size_message};
  }
  CheckImageSize(image, rule, language, outcome);
  return outcome;
}

}  // namespace workstation::images
