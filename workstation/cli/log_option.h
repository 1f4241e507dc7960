#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>

#include "workstation/cli/command.h"

namespace workstation::cli {

// --log FILE of the commands that run one-click writes.
void AddLogOption(CLI::App& command, std::optional<std::filesystem::path>& log);

// False, with the reason on stderr, for a log whose name chooses no format:
// refused before any adapter is touched, not after the first chip.
[[nodiscard]] bool LogUsable(const CommandContext& context, const std::optional<std::filesystem::path>& log);

}  // namespace workstation::cli
