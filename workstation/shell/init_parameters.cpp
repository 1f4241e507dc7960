/*
 * Finds Parameters.ini and reads or writes InitParameters/m_ictype, replacing a stored value that
 * has no catalogue entry with 0.
 */
#include "workstation/shell/init_parameters.h"

#include "common/files/settings_directory.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::shell {

std::filesystem::path ParametersIniPath() { return common::files::SettingsDirectory() / "Parameters.ini"; }

SavedIcType ReadSavedIcType(const common::ini::PrivateProfile& parameters) {
  const int stored = parameters.ReadInt("InitParameters", "m_ictype", 0);
  // For example, a stored 14 returns {0, 14}, which leaves the discarded value for the caller to
  // report.
  if (FindChip(stored) == nullptr) return {0, stored};
  return {stored, std::nullopt};
}

std::string SaveIcType(common::ini::PrivateProfile& parameters, int IC_type) {
  return parameters.WriteIniInt("InitParameters", "m_ictype", IC_type);
}

}  // namespace workstation::shell
