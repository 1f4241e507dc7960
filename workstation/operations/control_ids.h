#pragma once

#include <array>

// The programming page's controls that the operations enable, disable or
// relabel, by the ids the window gives them.
namespace workstation::operations::controls {

inline constexpr int kOpenFile = 1008;
inline constexpr int kWriteFlash = 1009;
inline constexpr int kReadFlash = 1010;
inline constexpr int kWriteConfig = 1011;
inline constexpr int kReadConfig = 1012;
inline constexpr int kTrimToggle = 1013;
inline constexpr int kWriteTrim = 1014;
inline constexpr int kPower3V = 1017;
inline constexpr int kPower5V = 1018;
inline constexpr int kPowerOff = 1019;
inline constexpr int kWriteEeprom = 1264;
inline constexpr int kReadEeprom = 1265;
inline constexpr int kEraseSerial = 1536;

// The buttons an operation gives back when it ends, and the version answer
// enables or disables; the EEPROM pair joins them for chips with an EEPROM.
inline constexpr std::array kProgrammingButtons{kWriteFlash, kOpenFile, kReadFlash, kReadConfig,
                                                kPower3V,    kPower5V,  kPowerOff,  kTrimToggle};
inline constexpr std::array kEepromButtons{kWriteEeprom, kReadEeprom};

}  // namespace workstation::operations::controls
