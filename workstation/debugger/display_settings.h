#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ini/private_profile.h"

namespace workstation::debugger {

// The three curve graphs, in the order the page lays them out.
enum class GraphKind { kBaseline, kRawdata, kDiffer };
inline constexpr GraphKind kGraphKinds[] = {GraphKind::kBaseline, GraphKind::kRawdata, GraphKind::kDiffer};

// What the data table lists: 0 baselines, 2 differ values, any other value raw values.
inline constexpr std::uint8_t kBaselineData = 0;
inline constexpr std::uint8_t kRawdataData = 1;
inline constexpr std::uint8_t kDifferData = 2;

// The page's display settings, kept in section "BebugParameters".
struct DisplaySettings {
  std::int32_t baseline_min = 0;
  std::int32_t baseline_max = 8192;
  std::int32_t rawdata_min = 0;
  std::int32_t rawdata_max = 8192;
  std::int32_t differ_min = -1000;
  std::int32_t differ_max = 1000;
  std::int32_t supply = 1;  // 0 internal 3 V, 1 internal 5 V, 2 external; sent as it is
  std::uint8_t data_kind = kRawdataData;

  friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

inline constexpr std::string_view kDisplaySection = "BebugParameters";

// Missing or unreadable keys keep their defaults.
[[nodiscard]] DisplaySettings ReadDisplaySettings(const common::ini::PrivateProfile& parameters);
// "保存设置": every key in the page's order; returns the write's error, empty on success.
std::string SaveDisplaySettings(common::ini::PrivateProfile& parameters, const DisplaySettings& settings);

struct YLimits {
  std::int32_t min;
  std::int32_t max;
};
[[nodiscard]] YLimits LimitsOf(const DisplaySettings& settings, GraphKind graph);
void SetLimits(DisplaySettings& settings, GraphKind graph, YLimits limits);

// The message that refuses Start when a lower limit is not below its upper
// limit, the graphs checked in order; nullopt when all three are fine.
[[nodiscard]] std::optional<std::string_view> YLimitRefusal(const DisplaySettings& settings);

}  // namespace workstation::debugger
