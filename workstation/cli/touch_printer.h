#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

#include "workstation/touch/touch_figures.h"

namespace workstation::cli {

// What the figures were judged against, then a line per channel: its
// figures ("N/A" where a figure has not the frames it needs) and verdict.
void PrintTouchTable(std::ostream& out, const touch::TouchReport& report);

// One channel as --json gives it: every figure (null for N/A), the verdicts,
// the limits and what defines each figure.
[[nodiscard]] nlohmann::json TouchChannelJson(const touch::TouchReport& report, const touch::ChannelFigures& figures);

// A line on `err` for each channel that did not pass, saying why, after
// `source` (the file judged, or nothing).
void PrintTouchFailures(std::ostream& err, const touch::TouchReport& report, std::string_view source);

}  // namespace workstation::cli
