#pragma once

#include <optional>
#include <string>

namespace orvik::cli {

// The IC_type for --chip N|LABEL; without the option, the chip the workstation
// last closed with. nullopt (with `error` set) for a value that names no chip.
[[nodiscard]] std::optional<int> ResolveChip(const std::optional<std::string>& option, std::string& error);

}  // namespace orvik::cli
