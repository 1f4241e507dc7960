#include "installer/core/program_profile.h"

#include "installer/core/access_code.h"
#include "installer/core/entry_name.h"
#include "installer/core/utf16.h"

namespace installer::core {

std::filesystem::path ProgramProfilePath(const std::filesystem::path& executable) {
  return std::filesystem::path(executable).replace_extension(".ini");
}

std::string ReadVendor(const common::ini::PrivateProfile& profile) {
  return profile.ReadString("Custom", "Vender", kDefaultVendor);
}

bool IsPowerUser(const common::ini::PrivateProfile& profile, std::string_view access_code) {
  const auto user = profile.ReadString("User", "User", "");
  return MatchesAccessCode(user, access_code);
}

std::string RefuseVendor(std::string_view vendor) {
  const auto name = Utf8ToUtf16(vendor);
  if (!name) return "the vendor name \"" + std::string(vendor) + "\" is not UTF-8";
  if (const std::string refused = RefuseFolderName(*name); !refused.empty()) {
    return "the vendor name \"" + std::string(vendor) + "\" cannot name a folder: " + refused;
  }
  return {};
}

}  // namespace installer::core
