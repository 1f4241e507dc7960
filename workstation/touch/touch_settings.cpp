/*
 * Reads and writes the touch settings in the TouchStatistics section of a profile, using
 * ParseLimit and FormatLimit for the decimal limits so that a saved limit reads back as the same
 * number.
 */
#include "workstation/touch/touch_settings.h"

#include <array>
#include <charconv>
#include <cmath>

namespace workstation::touch {

std::optional<double> ParseLimit(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts "inf" and "nan", so isfinite refuses them; 0, negative numbers and text
  // after the number are refused too.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0) {
    return std::nullopt;
  }
  return value;
}

std::string FormatLimit(double limit) {
  std::array<char, 32> text{};
  // to_chars without a format writes the shortest text that reads back to the same double: 2.5
  // becomes "2.5". A failed conversion gives an empty string.
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), limit);
  return error == std::errc() ? std::string(text.data(), end) : std::string();
}

TouchSettings ReadTouchSettings(const common::ini::PrivateProfile& parameters) {
  TouchSettings settings;
  const auto document = parameters.Load();
  // A profile that cannot be loaded leaves every default.
  if (!document) return settings;
  const std::int32_t window = document->ReadInt(kTouchSection, kWindowFramesKey, 0);
  // A window of 0 or beyond 100000 keeps the default 500.
  if (window >= 1 && static_cast<std::size_t>(window) <= TouchSettings::kMaxWindowFrames) {
    settings.window_frames = static_cast<std::size_t>(window);
  }
  if (const auto snr = ParseLimit(document->ReadString(kTouchSection, kMinSnrKey, ""))) settings.limits.min_snr = *snr;
  // Unlike the SNR limit, this is replaced even when the text is missing or invalid: nullopt means
  // noise is not judged.
  settings.limits.max_noise = ParseLimit(document->ReadString(kTouchSection, kMaxNoiseKey, ""));
  // 0 or a negative level means the level is found in each window.
  if (const std::int32_t level = document->ReadInt(kTouchSection, kDetectionLevelKey, 0); level > 0) {
    settings.detection_level = level;
  }
  return settings;
}

std::string SaveTouchSettings(common::ini::PrivateProfile& parameters, const TouchSettings& settings) {
  return parameters.Update([&](common::ini::ProfileDocument& document) {
    document.SetInt(kTouchSection, kWindowFramesKey, static_cast<std::int32_t>(settings.window_frames));
    document.SetValue(kTouchSection, kMinSnrKey, FormatLimit(settings.limits.min_snr));
    document.SetValue(kTouchSection, kMaxNoiseKey,
                      settings.limits.max_noise ? FormatLimit(*settings.limits.max_noise) : "");
    // An unset level is saved as 0, which reading turns back into nullopt.
    document.SetInt(kTouchSection, kDetectionLevelKey, settings.detection_level.value_or(0));
  });
}

}  // namespace workstation::touch
