#include "workstation/shell/init_parameters.h"

#include "common/files/settings_directory.h"

namespace workstation::shell {

std::filesystem::path ParametersIniPath() { return common::files::SettingsDirectory() / "Parameters.ini"; }

int ReadSavedIcType(const common::ini::PrivateProfile& parameters) {
  return parameters.ReadInt("InitParameters", "m_ictype", 0);
}

std::string SaveIcType(common::ini::PrivateProfile& parameters, int IC_type) {
  return parameters.WriteIniInt("InitParameters", "m_ictype", IC_type);
}

}  // namespace workstation::shell
