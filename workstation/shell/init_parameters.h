#pragma once

#include <filesystem>
#include <string>

#include "common/ini/private_profile.h"

namespace workstation::shell {

// The workstation's settings file in the settings directory.
[[nodiscard]] std::filesystem::path ParametersIniPath();

// The chip selected when the workstation last closed (InitParameters/m_ictype),
// 0 when the file is missing or holds no such key. The value is not checked
// against the catalogue: a damaged one selects nothing, as it always did.
[[nodiscard]] int ReadSavedIcType(const common::ini::PrivateProfile& parameters);

// What the workstation writes when it closes; returns the write's error, empty on success.
std::string SaveIcType(common::ini::PrivateProfile& parameters, int IC_type);

}  // namespace workstation::shell
