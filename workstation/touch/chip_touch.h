#pragma once

#include "workstation/touch/touch_figures.h"

namespace workstation::touch {

// How a run of the chip `IC_type` tells its touches: by the key flags its
// frames carry, else by the detection level.
[[nodiscard]] TouchedBy TouchedByOf(int IC_type);

}  // namespace workstation::touch
