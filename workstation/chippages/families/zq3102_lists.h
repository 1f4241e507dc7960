#pragma once

#include <array>
#include <string>
#include <vector>

// The long value lists of the ZQ3102 pages.
namespace workstation::chippages::zq3102 {

// Pull-down resistor trims, one table per 下拉电阻 entry (5K, 10K, 15K, 20K).
extern const std::array<std::vector<std::string>, 4> kResistorLists;
extern const std::vector<std::string> kBandGapList;
extern const std::vector<std::string> kOsc100kList;
// Oscillator output ratios, 256 entries in two falling runs.
extern const std::vector<std::string> kRatioList;

}  // namespace workstation::chippages::zq3102
