#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ini/private_profile.h"
#include "common/wire/adapter_wire.h"

namespace workstation::debugger {

// The target's touch-block settings the debug page downloads with 0xB6.
// One set for the whole program, all 0 at start; never read from a file.
// Members are named by their keys in section "CTKParameters".
struct CtkParameters {
  std::uint8_t CTK_RESO = 0;
  std::uint8_t CTK_DS = 0;
  std::uint8_t CTK_RV = 0;
  std::uint8_t CTK_PRS = 0;
  std::uint8_t CTK_Adaptive_EN = 0;
  std::uint8_t CTK_Rb = 0;
  std::int32_t Set_Baseline = 0;  // 16 bits are sent
  std::uint32_t Set_SNopen = 0;   // channel enable mask, bit i = channel i
  std::uint8_t CTK_ADC = 0;
  std::uint8_t CTK_DMS = 0;
  std::uint8_t Chip_type = 0;   // package code: SOP8 3, SOP16 1, SOP28 2
  std::uint8_t Debug_Work = 0;  // entry index: entry "1" stores 0, entry "0" stores 1
  std::uint8_t ADC_OPEN = 0;
  std::array<std::uint8_t, common::wire::kMaxChannels> CTK_THRESHOLD{};  // all sent, the first 27 saved

  friend bool operator==(const CtkParameters&, const CtkParameters&) = default;
};

inline constexpr std::string_view kCtkSection = "CTKParameters";
inline constexpr int kSavedThresholds = 27;

// The parameters of command 0xB6, OUT[2] to OUT[60]; OUT[61..64] are not set.
using CtkCommandBytes = std::array<std::uint8_t, 59>;
[[nodiscard]] CtkCommandBytes CtkCommandParameters(const CtkParameters& ctk, int IC_type);

// What "修改" writes after the download, in its order; returns the write's
// error, empty on success.
std::string SaveCtkParameters(common::ini::PrivateProfile& parameters, const CtkParameters& ctk);

}  // namespace workstation::debugger
