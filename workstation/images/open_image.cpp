#include "workstation/images/open_image.h"

#include <memory>

#include "common/hex/hex_dump.h"
#include "common/hex/image_checksum.h"
#include "common/hex/image_loader.h"
#include "common/text/format.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::images {

void CheckImageSize(WriteImage& image, const std::optional<SizeRule>& rule, common::text::Language language,
                    OpenImageOutcome& outcome) {
  image.checksum = 0;
  image.file_loaded = false;
  // An IC_type outside the catalogue has no size row: neither a checksum nor
  // a size message, and nothing counts as loaded.
  if (!rule) return;
  if ((image.length >= 1 || rule->accepts_empty) && image.length <= rule->limit) {
    const std::span<const std::uint8_t> bytes(image.buffer.data(), image.length);
    image.checksum = common::hex::ImageChecksum(bytes);
    image.file_loaded = true;
    outcome.notices.push_back(
        {Notice::Kind::kMessageList, common::text::Format(rule->checksum_format, image.checksum)});
    outcome.write_pane = common::hex::HexDump(bytes);
  } else {
    outcome.notices.push_back({Notice::Kind::kMessageBox, std::string(rule->size_message.Pick(language))});
  }
}

std::int32_t LoadWriteImage(WriteImage& image, Notices& notices, std::optional<ProductionFileRead>& production_file) {
  if (image.last_extension == "vx" || image.last_extension == "nvx" || image.last_extension == "mvx") {
    common::hex::Erase(image.buffer);
    production_file = ReadProductionFile(image.last_path, image.buffer);
    notices.insert(notices.end(), production_file->notices.begin(), production_file->notices.end());
    return production_file->result;
  }
  const auto result = common::hex::LoadImageFile(image.last_path, image.buffer, common::hex::kWorkstationRules);
  if (!result.message.empty()) notices.push_back({Notice::Kind::kMessageBox, std::string(result.message)});
  return result.value;
}

void LoadLastFile(WriteImage& image, OpenImageOutcome& outcome) {
  image.length =
      common::hex::TrimmedLength(image.buffer, LoadWriteImage(image, outcome.notices, outcome.production_file));
  outcome.page_effects.hex_reader_ran = image.last_extension == "hex";
  if (outcome.production_file && outcome.production_file->IC_type) outcome.IC_type = *outcome.production_file->IC_type;
}

OpenImageOutcome OpenImageFile(WriteImage& image, const std::filesystem::path& path, int IC_type,
                               common::text::Language language) {
  OpenImageOutcome outcome;
  outcome.IC_type = IC_type;
  image.last_path = path;
  image.last_extension = common::hex::LowerCaseExtension(path);
  image.fresh_load = true;
  if (!path.empty()) LoadLastFile(image, outcome);
  std::optional<SizeRule> rule;
  if (const shell::ChipEntry* chip = shell::FindChip(outcome.IC_type)) {
    rule = SizeRule{chip->image_limit, false, chip->checksum_format, chip->size_message};
  }
  CheckImageSize(image, rule, language, outcome);
  return outcome;
}

ImageProbe ProbeImageFile(const std::filesystem::path& path, int IC_type, common::text::Language language) {
  auto image = std::make_unique<WriteImage>();
  OpenImageOutcome opened = OpenImageFile(*image, path, IC_type, language);
  const bool named = shell::FindChip(opened.IC_type) != nullptr;
  return {image->file_loaded, named ? opened.IC_type : IC_type, std::move(opened.notices)};
}

}  // namespace workstation::images
