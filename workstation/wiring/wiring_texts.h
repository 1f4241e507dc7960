#pragma once

#include <array>
#include <string_view>

// What the wiring pictures say. The window has Chinese texts only.
namespace workstation::wiring::texts {

inline constexpr std::string_view kWindowCaption = "Dialog";
inline constexpr std::string_view kGroup = "接线说明";
inline constexpr std::string_view kConnector = "ConnectPinsMin";
inline constexpr std::string_view kBrand = "VX-IC";

// The title: chip, package, task.
inline constexpr std::string_view kTitleFormat = "%s  %s  %s";
inline constexpr std::array<std::string_view, 2> kPackages = {"SOP8", "SOP28"};  // by Package
inline constexpr std::array<std::string_view, 4> kTasks = {"烧录接线", "串口调试接线", "IIC调试接线",
                                                           "烧录及IIC调试接线"};  // by Task
// Wires are numbered W0… where they program the chip, D0… where they only debug it.
inline constexpr std::string_view kProgrammingWire = "W%d";
inline constexpr std::string_view kDebuggingWire = "D%d";
// After the name of a pin that is one of two choices and the marked default.
inline constexpr std::string_view kDefaultPinFormat = "%s(默认)";

}  // namespace workstation::wiring::texts
