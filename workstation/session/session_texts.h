#pragma once

#include "common/text/language.h"

// What the main window says about devices coming and going.
namespace workstation::session::texts {

inline constexpr common::text::TextPair kDeviceArrived{"设备已连接", "Device Connected!"};
inline constexpr common::text::TextPair kDeviceRemoved{"设备被拔出", "Device Pulled Out!"};

}  // namespace workstation::session::texts
