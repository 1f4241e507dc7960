#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ini/private_profile.h"

namespace orvik::debugger {

// The three curve graphs, in the order the page lays them out.
enum class GraphKind { kBaseline, kRawdata, kDiffer };
inline constexpr GraphKind kGraphKinds[] = {GraphKind::kBaseline, GraphKind::kRawdata, GraphKind::kDiffer};

// What the data table lists: 0 baselines, 2 differ values, any other value raw values.
inline constexpr std::uint8_t kBaselineData = 0;
inline constexpr std::uint8_t kRawdataData = 1;
inline constexpr std::uint8_t kDifferData = 2;

// The page's display settings, kept in section "BebugParameters".
struct BebugParameters {
  std::int32_t m_blmin = 0;
  std::int32_t m_blmax = 8192;
  std::int32_t m_rdmin = 0;
  std::int32_t m_rdmax = 8192;
  std::int32_t m_dmin = -1000;
  std::int32_t m_dmax = 1000;
  std::int32_t m_vcc = 1;  // 0 internal 3 V, 1 internal 5 V, 2 external; sent as it is
  std::uint8_t m_data_type = kRawdataData;

  friend bool operator==(const BebugParameters&, const BebugParameters&) = default;
};

inline constexpr std::string_view kDisplaySection = "BebugParameters";

// Missing or unreadable keys keep their defaults.
[[nodiscard]] BebugParameters ReadBebugParameters(const common::ini::PrivateProfile& parameters);
// "保存设置": every key in the page's order; returns the write's error, empty on success.
std::string SaveBebugParameters(common::ini::PrivateProfile& parameters, const BebugParameters& settings);

struct YLimits {
  std::int32_t min;
  std::int32_t max;
};
[[nodiscard]] YLimits LimitsOf(const BebugParameters& settings, GraphKind graph);
void SetLimits(BebugParameters& settings, GraphKind graph, YLimits limits);

// The message that refuses Start when a lower limit is not below its upper
// limit, the graphs checked in order; nullopt when all three are fine.
[[nodiscard]] std::optional<std::string_view> YLimitRefusal(const BebugParameters& settings);

}  // namespace orvik::debugger
