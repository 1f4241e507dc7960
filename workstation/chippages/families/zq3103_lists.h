#pragma once

#include <string>
#include <vector>

// The value lists of the ZQ3103 pages; both pages show the same lists.
namespace workstation::chippages::zq3103 {

[[nodiscard]] const std::vector<std::string>& ResistorList();  // ADJ_RB, 32 entries
[[nodiscard]] const std::vector<std::string>& BandGapList();   // ADJ_BG, 32 entries
[[nodiscard]] const std::vector<std::string>& TrimList();      // ADJ_TRIM, 32 entries
[[nodiscard]] const std::vector<std::string>& RatioList();     // ADJ_OSC, 128 entries

}  // namespace workstation::chippages::zq3103
