#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ini/private_profile.h"
#include "workstation/touch/touch_figures.h"

namespace workstation::touch {

// How touch quality is measured and judged; kept in Parameters.ini in a
// section of its own, beside the debug page's.
struct TouchSettings {
  static constexpr std::size_t kMaxWindowFrames = 100000;

  std::size_t window_frames = 500;  // the statistics' window: the last N frames
  TouchLimits limits;
  // For chips without key flags: |differ| above this is a touch; nullopt
  // finds the level in each channel's window.
  std::optional<std::int32_t> detection_level;

  friend bool operator==(const TouchSettings&, const TouchSettings&) = default;
};

inline constexpr std::string_view kTouchSection = "TouchStatistics";
inline constexpr std::string_view kWindowFramesKey = "WindowFrames";      // 1 .. 100000
inline constexpr std::string_view kMinSnrKey = "MinSNR";                  // a decimal number above 0
inline constexpr std::string_view kMaxNoiseKey = "MaxNoise";              // counts; empty: not judged
inline constexpr std::string_view kDetectionLevelKey = "DetectionLevel";  // counts; 0: found in the window

// A key that is missing or holds no valid value keeps its default.
[[nodiscard]] TouchSettings ReadTouchSettings(const common::ini::PrivateProfile& parameters);
// Returns the write's error, empty on success.
std::string SaveTouchSettings(common::ini::PrivateProfile& parameters, const TouchSettings& settings);

// "5", "2.5": a limit as the settings and the command line take it; nullopt
// for anything else than a finite number above 0.
[[nodiscard]] std::optional<double> ParseLimit(std::string_view text);
[[nodiscard]] std::string FormatLimit(double limit);

}  // namespace workstation::touch
