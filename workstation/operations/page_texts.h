#pragma once

#include <array>
#include <string_view>

#include "common/text/language.h"
#include "workstation/operations/control_ids.h"

// The programming page's own texts: buttons and frames by control id, the
// pane tabs, and what the two buffer panes say before they show a dump.
namespace workstation::operations::texts {

using common::text::TextPair;

inline constexpr int kProgrammingFrame = 1026;
inline constexpr int kPowerFrame = 1028;
inline constexpr int kOtherFrame = 1257;
inline constexpr int kMessagesFrame = 1748;
inline constexpr int kClearMessages = 1015;
inline constexpr int kCreateProductionFile = 1248;

struct ControlText {
  int id;
  TextPair text;
};

// Every text the language switch sets. The power buttons "3V" and "5V" keep
// theirs in both languages.
inline constexpr std::array kControlTexts{
    ControlText{controls::kOpenFile, {"打开文件", "open file"}},
    ControlText{controls::kWriteFlash, {"一键写Flash", "Download"}},
    ControlText{controls::kReadFlash, {"读取Flash", "Read Flash"}},
    ControlText{controls::kWriteEeprom, {"写EEPROM", "Write EEPROM"}},
    ControlText{controls::kReadEeprom, {"读EEPROM", "Read EEPROM"}},
    ControlText{controls::kWriteConfig, {"写配置字", "Write Config"}},
    ControlText{kPowerFrame, {"供电操作", "Power"}},
    ControlText{controls::kPowerOff, {"掉电", "Power off"}},
    ControlText{kOtherFrame, {"其他", "Others"}},
    ControlText{kClearMessages, {"清空信息", "Clear"}},
    ControlText{kCreateProductionFile, {"生成量产文件", "Create *.vx"}},
    ControlText{kProgrammingFrame, {"烧录操作", "Program"}},
    ControlText{kMessagesFrame, {"操作信息", "Messages"}},
    ControlText{controls::kReadConfig, {"读配置字", "Read Configs"}},
};
inline constexpr std::string_view kPower3V = "3V";
inline constexpr std::string_view kPower5V = "5V";

// The five panes, in tab order: messages, write buffer, read buffer, the two EEPROM tables.
inline constexpr std::array<TextPair, 5> kPaneTabs{{{"操作信息", "Operation Messages"},
                                                    {"写文件缓冲", "Write Buf"},
                                                    {"读文件缓冲", "Read Buf"},
                                                    {"写EEPROM", "Write EEPROM"},
                                                    {"读EEPROM", "Read EEPROM"}}};

// What the buffer panes show until a dump replaces it, and again after a language switch.
inline constexpr TextPair kWritePaneEmpty{"还未打开文件,写缓冲为空.\n", "NULL\n"};
inline constexpr TextPair kReadPaneEmpty{"还未读取芯片,读缓冲为空.\n", "NULL\n"};

// The title of the EEPROM tables' label column.
inline constexpr std::string_view kEepromColumn = "EEPROM";

[[nodiscard]] constexpr TextPair ControlTextOf(int id) {
  for (const ControlText& control : kControlTexts) {
    if (control.id == id) return control.text;
  }
  return {};
}

}  // namespace workstation::operations::texts
