#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/ini/private_profile.h"

namespace workstation::shell {

// The workstation's settings file in the settings directory.
[[nodiscard]] std::filesystem::path ParametersIniPath();

// The chip selected when the workstation last closed (InitParameters/m_ictype).
struct SavedIcType {
  int IC_type = 0;
  // A stored value that names no chip entry (a damaged file), read as 0.
  std::optional<int> ignored;
};

// 0 when the file is missing or holds no such key. A stored value outside
// the catalogue reads as 0 too, as a missing file does: the chip list has no
// entry for it, and the pages, the size check and the adapter all need one.
[[nodiscard]] SavedIcType ReadSavedIcType(const common::ini::PrivateProfile& parameters);

// What the workstation writes when it closes; returns the write's error, empty on success.
std::string SaveIcType(common::ini::PrivateProfile& parameters, int IC_type);

}  // namespace workstation::shell
