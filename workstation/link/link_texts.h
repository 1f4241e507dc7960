#pragma once

#include <string_view>

#include "common/text/language.h"

namespace workstation::link::texts {

// Message boxes of the link when a transfer thread cannot be started.
inline constexpr common::text::TextPair kWriteFlashThreadFailed{"USB HID下写Mainblock线程创建失败",
                                                                "USB HID Create MUSBHidWriteFlashThread Failed!!"};
inline constexpr common::text::TextPair kReadThreadFailed{"USB HID下读Mainblock线程创建失败"};
inline constexpr common::text::TextPair kWriteEepromThreadFailed{"USB HID下写EEPROM线程创建失败"};

}  // namespace workstation::link::texts
