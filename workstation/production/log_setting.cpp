#include "workstation/production/log_setting.h"

namespace workstation::production {

std::filesystem::path ReadLogSetting(const common::ini::PrivateProfile& parameters) {
  return std::filesystem::path(parameters.ReadString(kLogSection, kLogKey, ""));
}

std::string SaveLogSetting(common::ini::PrivateProfile& parameters, const std::filesystem::path& log) {
  return parameters.WriteString(kLogSection, kLogKey, log.string());
}

}  // namespace workstation::production
