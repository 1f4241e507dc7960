#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace workstation::touch {

// What makes a frame touched: the channel's key flag where the chip reports
// key flags, else its |differ| above the detection level.
enum class TouchedBy { kKeyFlags, kDetectionLevel };

enum class Verdict { kNone, kPass, kFail };  // kNone reads "N/A"

struct TouchLimits {
  double min_snr = 5.0;             // SNR at or above passes
  std::optional<double> max_noise;  // noise p-p at or below passes; nullopt: noise alone is not judged

  friend bool operator==(const TouchLimits&, const TouchLimits&) = default;
};

// One channel's figures over a window of frames, and how they are judged.
// A figure without the frames it needs is nullopt ("N/A").
struct ChannelFigures {
  int channel = 0;
  std::size_t frames = 0;
  std::size_t touched_frames = 0;
  std::optional<double> baseline;        // mean of baseline
  std::optional<std::int32_t> noise_pp;  // max − min of differ over the untouched frames
  std::optional<double> noise_rms;       // standard deviation of differ over the untouched frames
  std::optional<double> signal;          // |mean differ touched − mean differ untouched|
  std::optional<double> snr;             // signal / noise p-p; none without a touched frame or with noise 0
  std::size_t touches = 0;               // untouched → touched transitions
  // The level a frame's |differ| had to exceed to count as touched; nullopt when key flags decide.
  std::optional<double> detection_level;
  Verdict snr_verdict = Verdict::kNone;
  Verdict noise_verdict = Verdict::kNone;
  Verdict verdict = Verdict::kNone;

  friend bool operator==(const ChannelFigures&, const ChannelFigures&) = default;
};

// The figures of the judged channels and what they were judged against.
struct TouchReport {
  TouchedBy touched_by = TouchedBy::kKeyFlags;
  TouchLimits limits;
  std::optional<std::int32_t> detection_level;  // the setting; nullopt: found in each channel's window
  std::vector<ChannelFigures> channels;

  // PASS when every channel passes, FAIL when one fails, else N/A (a
  // channel that nothing could judge has not passed).
  [[nodiscard]] Verdict verdict() const;

  friend bool operator==(const TouchReport&, const TouchReport&) = default;
};

// The SNR verdict, the noise verdict, and the channel's: FAIL when either
// fails, PASS when either passes and none fails, N/A when neither applies.
void Judge(ChannelFigures& figures, const TouchLimits& limits);

}  // namespace workstation::touch
