#pragma once

#include <string>
#include <vector>

// The value lists of the ZQ3106 pages; both pages show the same lists.
namespace workstation::chippages::zq3106 {

[[nodiscard]] const std::vector<std::string>& ResistorList();  // ADJ_RB, 32 entries
[[nodiscard]] const std::vector<std::string>& BandGapList();   // ADJ_BG, 32 entries
[[nodiscard]] const std::vector<std::string>& Khz32List();     // ADJ_32k, 64 entries
[[nodiscard]] const std::vector<std::string>& RatioList();     // ADJ_OSC, 256 entries

}  // namespace workstation::chippages::zq3106
