/*
 * Opens a write image. OpenImageFile records the path and extension, and LoadLastFile reads the
 * file through LoadWriteImage: the production reader for vx/nvx/mvx, the image loader otherwise.
 * LoadLastFile then trims the length and classifies an empty result in empty_load, which decides
 * the message CheckImageSize adds against the chip's limit. Notices accumulate in the outcome in
 * call order. ProbeImageFile runs the same path on an image of its own.
 */
#include "workstation/images/open_image.h"

#include <algorithm>
#include <memory>

#include "common/hex/hex_dump.h"
#include "common/hex/image_checksum.h"
#include "common/hex/image_loader.h"
#include "common/text/format.h"
#include "workstation/images/image_texts.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::images {

void CheckImageSize(WriteImage& image, const std::optional<SizeRule>& rule, common::text::Language language,
                    OpenImageOutcome& outcome) {
  // Reset first, so a rejected load or an unknown chip never keeps the previous checksum or loaded
  // state.
  image.checksum = 0;
  image.file_loaded = false;
  // An IC_type outside the catalogue has no size row: neither a checksum nor
  // a size message, and nothing counts as loaded.
  if (!rule) return;
  // The limit is inclusive, so length == limit passes. With accepts_empty false, as OpenImageFile
  // sets it, a zero length never counts as loaded.
  if ((image.length >= 1 || rule->accepts_empty) && image.length <= rule->limit) {
    const std::span<const std::uint8_t> bytes(image.buffer.data(), image.length);
    image.checksum = common::hex::ImageChecksum(bytes);
    image.file_loaded = true;
    outcome.notices.push_back(
        {Notice::Kind::kMessageList, common::text::Format(rule->checksum_format, image.checksum)});
    outcome.write_pane = common::hex::HexDump(bytes);
  } else if (outcome.empty_load == EmptyLoad::kNoProgramData && image.length == 0) {
    outcome.notices.push_back({Notice::Kind::kMessageBox, std::string(texts::kNoProgramData.Pick(language))});
  } else if (outcome.empty_load != EmptyLoad::kReaderRefused) {
    outcome.notices.push_back({Notice::Kind::kMessageBox, std::string(rule->size_message.Pick(language))});
  }
}

common::hex::LoadResult LoadWriteImage(WriteImage& image, Notices& notices,
                                       std::optional<ProductionFileRead>& production_file) {
  if (image.last_extension == "vx" || image.last_extension == "nvx" || image.last_extension == "mvx") {
    // The buffer is erased first, so bytes the production file leaves alone stay blank for
    // trimming.
    common::hex::Erase(image.buffer);
    production_file = ReadProductionFile(image.last_path, image.buffer);
    notices.insert(notices.end(), production_file->notices.begin(), production_file->notices.end());
    // Without a message of its own, a 0 is a file too long to read.
    return {production_file->result, {}, production_file->result == 0 && production_file->notices.empty()};
  }
  const auto result = common::hex::LoadImageFile(image.last_path, image.buffer, common::hex::kWorkstationRules);
  if (!result.message.empty()) notices.push_back({Notice::Kind::kMessageBox, std::string(result.message)});
  return result;
}

void LoadLastFile(WriteImage& image, OpenImageOutcome& outcome) {
  // Notices from before this load are skipped when looking for a reader's message box.
  const std::size_t said_before = outcome.notices.size();
  const common::hex::LoadResult loaded = LoadWriteImage(image, outcome.notices, outcome.production_file);
  image.length = common::hex::TrimmedLength(image.buffer, loaded.value);
  // Only a file some reader took can be said to hold no program.
  const bool read = image.last_extension == "hex" || image.last_extension == "bin" || outcome.production_file;
  const bool reader_said =
      std::any_of(outcome.notices.begin() + static_cast<std::ptrdiff_t>(said_before), outcome.notices.end(),
                  [](const Notice& notice) { return notice.kind == Notice::Kind::kMessageBox; });
  if (reader_said) {
    outcome.empty_load = EmptyLoad::kReaderRefused;
  } else if (read && image.length == 0 && !loaded.too_large) {
    outcome.empty_load = EmptyLoad::kNoProgramData;
  }
  outcome.page_effects.hex_reader_ran = image.last_extension == "hex";
  // A production file that names a chip overrides the IC_type passed in, and the size rule then
  // comes from that chip.
  if (outcome.production_file && outcome.production_file->IC_type) outcome.IC_type = *outcome.production_file->IC_type;
}

OpenImageOutcome OpenImageFile(WriteImage& image, const std::filesystem::path& path, int IC_type,
                               common::text::Language language) {
  OpenImageOutcome outcome;
  outcome.IC_type = IC_type;
  image.last_path = path;
  image.last_extension = common::hex::LowerCaseExtension(path);
  image.fresh_load = true;
  // An empty path skips loading, but the size check below still runs.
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
  // If a production file named a chip outside the catalogue, the caller's IC_type is reported
  // instead.
  const bool named = shell::FindChip(opened.IC_type) != nullptr;
  return {image->file_loaded, named ? opened.IC_type : IC_type, std::move(opened.notices)};
}

}  // namespace workstation::images
