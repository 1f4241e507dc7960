/*
 * Stores the production log's path as a UTF-8 string under ProductionLog/LogFile in
 * Parameters.ini; a missing key reads back as an empty path.
 */
#include "workstation/production/log_setting.h"

#include "common/files/utf8_path.h"

namespace workstation::production {

std::filesystem::path ReadLogSetting(const common::ini::PrivateProfile& parameters) {
  return common::files::PathFromUtf8(parameters.ReadString(kLogSection, kLogKey, ""));
}

std::string SaveLogSetting(common::ini::PrivateProfile& parameters, const std::filesystem::path& log) {
  return parameters.WriteString(kLogSection, kLogKey, common::files::Utf8Of(log));
}

}  // namespace workstation::production
