#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/ini/private_profile.h"

namespace workstation::production {

// Where the window's one-click writes are logged: a Parameters.ini setting of
// our own, next to the chip and debug sections.
inline constexpr std::string_view kLogSection = "ProductionLog";
inline constexpr std::string_view kLogKey = "LogFile";

// Empty when no log is set.
[[nodiscard]] std::filesystem::path ReadLogSetting(const common::ini::PrivateProfile& parameters);
// An empty path turns the log off. Returns the write's error, empty on success.
std::string SaveLogSetting(common::ini::PrivateProfile& parameters, const std::filesystem::path& log);

}  // namespace workstation::production
