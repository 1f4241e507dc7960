/*
 * Key flags decide touches when the chip's debug frames carry them; an unknown IC_type, like a
 * chip with plain frames, uses the detection level.
 */
#include "workstation/touch/chip_touch.h"

#include "workstation/shell/chip_catalogue.h"

namespace workstation::touch {

TouchedBy TouchedByOf(int IC_type) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  return chip != nullptr && shell::CarriesKeyFlags(chip->debug.frames) ? TouchedBy::kKeyFlags
                                                                       : TouchedBy::kDetectionLevel;
}

}  // namespace workstation::touch
