#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "workstation/cli/command.h"
#include "workstation/cli/global_options.h"

namespace workstation::cli {

// Parameters.ini in the --settings folder, else in the settings directory.
[[nodiscard]] std::filesystem::path ParametersPath(const GlobalOptions& options);

// The chip a command runs for.
struct ChipChoice {
  std::optional<int> IC_type;  // nullopt when --chip names no chip
  std::string error;           // why not
  std::string warning;         // the stored chip names no entry and was read as 0
};

// The IC_type for --chip N|LABEL; without the option, the chip the workstation
// last closed with.
[[nodiscard]] ChipChoice ResolveChip(const GlobalOptions& options);
// The same, saying what is wrong (or was passed over) on the command's stderr.
[[nodiscard]] std::optional<int> ChosenChip(const CommandContext& context);
// The chip a one-click write of `file` is for: the chosen one, or the one a
// production file names. An unusable file or log is refused, on stderr,
// before any adapter is touched.
[[nodiscard]] std::optional<int> ChipToProgram(const CommandContext& context, const std::string& file,
                                               const std::optional<std::filesystem::path>& log);

}  // namespace workstation::cli
