#pragma once

#include <string_view>

// What every chip page's save button says.
namespace workstation::chippages::texts {

inline constexpr std::string_view kSaveConfiguration = "保存配置字";
inline constexpr std::string_view kSaveTrim = "保存到配置字";

}  // namespace workstation::chippages::texts
