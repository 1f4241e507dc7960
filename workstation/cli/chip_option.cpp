#include "workstation/cli/chip_option.h"

#include <charconv>

#include "workstation/shell/chip_catalogue.h"
#include "workstation/shell/init_parameters.h"

namespace orvik::cli {

std::optional<int> ResolveChip(const std::optional<std::string>& option, std::string& error) {
  if (!option) return ReadSavedIcType(common::ini::PrivateProfile(ParametersIniPath()));

  int number = -1;
  const auto [end, status] = std::from_chars(option->data(), option->data() + option->size(), number);
  if (status == std::errc() && end == option->data() + option->size() && FindChip(number) != nullptr) {
    return number;
  }
  if (const ChipEntry* chip = FindChipByLabel(*option)) return chip->IC_type;
  error = "--chip: no chip '" + *option + "' (see orvik-cli chips)";
  return std::nullopt;
}

}  // namespace orvik::cli
