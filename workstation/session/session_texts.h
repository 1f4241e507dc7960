#pragma once

#include <array>
#include <string_view>

#include "common/text/language.h"

// What the main window says: its captions, frames and tabs, the about box,
// and devices coming and going.
namespace workstation::session::texts {

using common::text::Language;
using common::text::TextPair;

inline constexpr TextPair kDeviceArrived{"设备已连接", "Device Connected!"};
inline constexpr TextPair kDeviceRemoved{"设备被拔出", "Device Pulled Out!"};
// Where one-click writes are logged, said when the window starts.
inline constexpr TextPair kLogShown{"生产记录文件：", "Production log: "};
// A one-click write whose record could not be appended to the production log.
inline constexpr TextPair kLogNotWritten{"生产记录未写入", "Production log not written"};

// The main window's own texts at one moment. The window starts with the
// dialog's texts and the release caption; a language switch sets other ones
// (its Chinese caption names the version before, as the released program does).
struct MainWindowTexts {
  std::string_view caption;
  std::string_view language_frame;
  std::string_view chip_frame;
  std::string_view wiring_button;
  std::string_view communication_frame;
  std::string_view usb_button;
  std::string_view programming_tab;
  std::string_view debug_tab;
};

inline constexpr MainWindowTexts kStartupTexts{"调试烧录--V1.0.1.1a(客户端)",
                                               "   语言选择  ",
                                               "   芯片型号   ",
                                               "接线说明",
                                               "通信方式",
                                               "USB通信",
                                               "烧录",
                                               "调试"};

[[nodiscard]] constexpr MainWindowTexts SwitchedTexts(Language language) {
  if (language == Language::kEnglish) {
    return {"Debug Tools--V1.0.1.0a(Guest)",
            "language select",
            "  chip select  ",
            "connections",
            "communication",
            "USB",
            "Program",
            "Debug"};
  }
  return {
      "调试烧录--V1.0.1.0a(客户端)", "  语言选择  ", "  芯片选择  ", "接线说明", "通信方式", "USB通信", "烧录", "调试"};
}

// The title of the program's message boxes.
inline constexpr std::string_view kProgramTitle = "Orvik";

// The language list, in the order of the language byte.
inline constexpr std::array<std::string_view, 2> kLanguageEntries{"Chinese", "English"};

// The about box. The platform has no system menu to add it to, so it sits
// in a Help menu of its own; the menu's title is ours.
inline constexpr TextPair kHelpMenu{"帮助(&H)", "&Help"};
inline constexpr std::string_view kAboutItem = "关于 Orvik(&A)...";
inline constexpr std::string_view kAboutCaption = "关于 Orvik";
inline constexpr std::string_view kAboutSoftware = "SoftWare:QOR_SW_Debug_V1.0.1.1a.exe";
inline constexpr std::string_view kAboutFirmware = "FirmWare:QOR_FW_Debug_V1.0.1.1a.bin";
inline constexpr std::string_view kAboutHardware = "HardWare:USB调试烧录器-V1.4";
inline constexpr std::string_view kAboutOk = "确定";

}  // namespace workstation::session::texts
