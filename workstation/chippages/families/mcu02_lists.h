#pragma once

#include <string>
#include <vector>

// The value lists both MCU02 pages fill their boxes with.
namespace workstation::chippages::mcu02 {

[[nodiscard]] const std::vector<std::string>& BorThresholdList();
[[nodiscard]] const std::vector<std::string>& Osc32kList();       // shared with MCU04
[[nodiscard]] const std::vector<std::string>& Vd15List();         // VD15_N_H, VD15_N_L; shared with MCU04
[[nodiscard]] const std::vector<std::string>& CurrentRefList();   // ADJ_IREF
[[nodiscard]] const std::vector<std::string>& VoltageRefList();   // ADJ_VREF
[[nodiscard]] const std::vector<std::string>& Vd15SelectList();   // VD15_H_S, VD15_L_S
[[nodiscard]] const std::vector<std::string>& LowPowerRefList();  // VREF_LP

}  // namespace workstation::chippages::mcu02
