#pragma once

#include "common/text/language.h"
#include "workstation/images/open_image.h"

namespace workstation::images {

// The one-click write's reload of the last opened file, when it was not just
// opened: the same loader, then the write's own size check, which (unlike the
// open-file button) accepts an empty image for IC_type 0..7 and words its
// messages differently. A refused image is still programmed.
[[nodiscard]] OpenImageOutcome ReloadWriteImage(WriteImage& image, int IC_type, common::text::Language language);

}  // namespace workstation::images
