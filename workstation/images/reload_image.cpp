/*
 * Reloads the last opened file into the write image, checks its size against the chip's reload
 * rule, and reports both steps in the outcome.
 */
#include "workstation/images/reload_image.h"

#include "workstation/shell/chip_catalogue.h"

namespace workstation::images {

OpenImageOutcome ReloadWriteImage(WriteImage& image, int IC_type, common::text::Language language) {
  OpenImageOutcome outcome;
  outcome.IC_type = IC_type;
  LoadLastFile(image, outcome);
  std::optional<SizeRule> rule;
  // An IC_type that is not in the catalogue leaves rule empty.
  if (const shell::ChipEntry* chip = shell::FindChip(outcome.IC_type)) {
    rule = SizeRule{chip->image_limit, chip->reload.accepts_empty, chip->reload.checksum_format,
                    chip->reload.size_message};
  }
  CheckImageSize(image, rule, language, outcome);
  return outcome;
}

}  // namespace workstation::images
