#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "workstation/cli/command.h"
#include "workstation/cli/global_options.h"

namespace workstation::cli {

// Parameters.ini in the --settings folder, else in the settings directory.
[[nodiscard]] std::filesystem::path ParametersPath(const GlobalOptions& options);

// The IC_type for --chip N|LABEL; without the option, the chip the workstation
// last closed with. nullopt (with `error` set) for a value that names no chip.
[[nodiscard]] std::optional<int> ResolveChip(const GlobalOptions& options, std::string& error);
// The same, saying what is wrong on the command's stderr.
[[nodiscard]] std::optional<int> ChosenChip(const CommandContext& context);

}  // namespace workstation::cli
