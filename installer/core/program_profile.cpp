#include "installer/core/program_profile.h"

#include <string>

#include "installer/core/access_code.h"
#include "installer/core/entry_name.h"
#include "installer/core/utf16.h"

namespace installer::core {
namespace {

// The longest folder name Windows (in UTF-16 units) and the usual POSIX file
// systems (in bytes) take.
constexpr std::size_t kMaxFolderName = 255;

}  // namespace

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
  std::string refused = RefuseFolderName(*name);
  // A quote would end the TOOLS.INI description early; a name longer than a
  // folder name may be would fail only half-way through the install.
  if (refused.empty() && vendor.find('"') != std::string_view::npos) refused = "a name with a double quote";
  if (refused.empty() && (name->size() > kMaxFolderName || vendor.size() > kMaxFolderName)) {
    refused = "a name longer than " + std::to_string(kMaxFolderName) + " characters";
  }
  if (!refused.empty()) return "the vendor name \"" + std::string(vendor) + "\" cannot name a folder: " + refused;
  return {};
}

}  // namespace installer::core
