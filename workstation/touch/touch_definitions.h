#pragma once

#include <string_view>

#include "workstation/touch/touch_figures.h"

// How each figure is defined, in the words the README, the window's
// tooltips and the command line's --json all use.
namespace workstation::touch {

struct FigureDefinition {
  std::string_view key;         // the figure's name in --json
  std::string_view name;        // its row or column heading
  std::string_view definition;  // its formula
};

inline constexpr FigureDefinition kFigureDefinitions[] = {
    {"baseline", "Baseline", "mean of baseline over the window"},
    {"noise_pp", "Noise p-p", "max - min of differ over the untouched frames"},
    {"noise_rms", "Noise RMS", "standard deviation of differ over the untouched frames"},
    {"signal", "Signal", "|mean differ over the touched frames - mean differ over the untouched frames|"},
    {"snr", "SNR", "signal / noise p-p; N/A with no touched frame or noise 0"},
    {"verdict", "Verdict",
     "PASS when SNR >= the SNR limit and noise p-p <= the noise limit, FAIL when either is not, N/A when neither "
     "applies"},
    {"touches", "Touches", "untouched -> touched transitions"},
};

inline constexpr std::string_view kKeyFlagsTouch = "key flags";
inline constexpr std::string_view kDetectionLevelTouch = "detection level";
// What makes a frame touched, by TouchedBy.
inline constexpr std::string_view kTouchedDefinitions[] = {
    "the channel's key flag is set",
    "|differ| > the detection level: the set level, or half the largest |differ| in the window raised to "
    "4 x the RMS of the differ values at or below it",
};

[[nodiscard]] constexpr std::string_view TouchedByName(TouchedBy touched_by) {
  return touched_by == TouchedBy::kKeyFlags ? kKeyFlagsTouch : kDetectionLevelTouch;
}
[[nodiscard]] constexpr std::string_view TouchedDefinition(TouchedBy touched_by) {
  return kTouchedDefinitions[static_cast<int>(touched_by)];
}

[[nodiscard]] constexpr std::string_view VerdictText(Verdict verdict) {
  constexpr std::string_view kTexts[] = {"N/A", "PASS", "FAIL"};  // by Verdict
  return kTexts[static_cast<int>(verdict)];
}

}  // namespace workstation::touch
