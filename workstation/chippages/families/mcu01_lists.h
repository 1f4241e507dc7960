#pragma once

#include <string>
#include <vector>

// The value lists both MCU01 pages fill their trim boxes with.
namespace workstation::chippages::mcu01 {

[[nodiscard]] const std::vector<std::string>& BandGapLowPowerList();
[[nodiscard]] const std::vector<std::string>& ThresholdList();   // ADJ_VTH
[[nodiscard]] const std::vector<std::string>& CurrentRefList();  // ADJ_IREF
[[nodiscard]] const std::vector<std::string>& LdoDriveList();
[[nodiscard]] const std::vector<std::string>& Osc32kList();
[[nodiscard]] const std::vector<std::string>& Osc1mList();          // ADJ_OSC_1M
[[nodiscard]] const std::vector<std::string>& VoltageDetectList();  // ADJ_VD_H, ADJ_VD_L

}  // namespace workstation::chippages::mcu01
