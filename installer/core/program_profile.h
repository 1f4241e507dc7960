#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/ini/private_profile.h"

namespace installer::core {

inline constexpr std::string_view kDefaultVendor = "Custom";
inline constexpr std::string_view kPackageName = "Custom51.mpi";

// Parcelor's profile lies beside its executable, under the executable's name
// with the extension replaced by ".ini".
[[nodiscard]] std::filesystem::path ProgramProfilePath(const std::filesystem::path& executable);

// [Custom] "Vender": the driver folder under the Keil directory and the word
// in the TOOLS.INI descriptions.
[[nodiscard]] std::string ReadVendor(const common::ini::PrivateProfile& profile);

// Whether [User] "User" holds the access code.
[[nodiscard]] bool IsPowerUser(const common::ini::PrivateProfile& profile, std::string_view access_code);

// Why `vendor` cannot be the name of the driver folder, or an empty string:
// it comes from a file anyone may edit, and the install writes below it.
[[nodiscard]] std::string RefuseVendor(std::string_view vendor);

}  // namespace installer::core
