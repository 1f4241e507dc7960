#pragma once

#include <string>
#include <vector>

// The value lists of the MCU04 analogue trims, as both dialogs list them:
// entry i is field code i, so the values are not monotone where the code's
// top bit flips the trim's direction.
namespace workstation::chippages::mcu04 {

extern const std::vector<std::string> kAdjVrefList;  // ADJ_VREF, 32 entries
extern const std::vector<std::string> kAdjIrefList;  // ADJ_IREF, 64 entries
extern const std::vector<std::string> kVd15NList;    // VD15_L_N and VD15_H_N, 24 entries
extern const std::vector<std::string> kOsc32kList;   // OSC32K, 64 entries
extern const std::vector<std::string> kVd15SList;    // VD15_L_S and VD15_H_S, 12 entries
extern const std::vector<std::string> kVrefLpList;   // VREF_LP, 32 entries

}  // namespace workstation::chippages::mcu04
