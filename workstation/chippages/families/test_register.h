#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "workstation/chippages/page_model.h"

namespace workstation::chippages {

// The test register (OSC_REG) both MCU trim pages carry: seven boxes, each
// entry i writing i into the box's bits. Control ids in the order BG_LP, VD,
// VTH, CSD_RB, CSD_I, TEST_CLK_EN, CLK_SEL.
using TestRegisterIds = std::array<int, 7>;

[[nodiscard]] std::vector<ControlModel> TestRegisterControls(const TestRegisterIds& ids, int byte);
// The entry each box shows for a loaded register value, as (control id, entry).
[[nodiscard]] std::vector<std::pair<int, int>> TestRegisterSelections(const TestRegisterIds& ids, std::uint8_t value);

}  // namespace workstation::chippages
