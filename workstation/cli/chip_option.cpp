#include "workstation/cli/chip_option.h"

#include "workstation/shell/chip_catalogue.h"
#include "workstation/shell/init_parameters.h"

namespace workstation::cli {

std::filesystem::path ParametersPath(const GlobalOptions& options) {
  return options.settings ? *options.settings / "Parameters.ini" : shell::ParametersIniPath();
}

std::optional<int> ResolveChip(const GlobalOptions& options, std::string& error) {
  const auto& option = options.chip;
  if (!option) return shell::ReadSavedIcType(common::ini::PrivateProfile(ParametersPath(options)));

  if (const shell::ChipEntry* chip = shell::FindChipByName(*option)) return chip->IC_type;
  error = "--chip: no chip '" + *option + "' (see orvik-cli chips)";
  return std::nullopt;
}

std::optional<int> ChosenChip(const CommandContext& context) {
  std::string error;
  const auto IC_type = ResolveChip(context.options, error);
  if (!IC_type) context.err << error << '\n';
  return IC_type;
}

}  // namespace workstation::cli
