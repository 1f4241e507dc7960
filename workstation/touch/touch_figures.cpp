/*
 * Judge sets a channel's SNR, noise and overall verdicts from its figures and the limits;
 * TouchReport::verdict folds the channels' overall verdicts into one.
 */
#include "workstation/touch/touch_figures.h"

#include <algorithm>

namespace workstation::touch {

Verdict TouchReport::verdict() const {
  const auto is = [](Verdict wanted) { return [wanted](const ChannelFigures& c) { return c.verdict == wanted; }; };
  if (std::any_of(channels.begin(), channels.end(), is(Verdict::kFail))) return Verdict::kFail;
  // An empty report is N/A, since all_of over no channels would otherwise give PASS.
  if (!channels.empty() && std::all_of(channels.begin(), channels.end(), is(Verdict::kPass))) return Verdict::kPass;
  return Verdict::kNone;
}

void Judge(ChannelFigures& figures, const TouchLimits& limits) {
  figures.snr_verdict = Verdict::kNone;
  if (figures.snr) figures.snr_verdict = *figures.snr >= limits.min_snr ? Verdict::kPass : Verdict::kFail;
  figures.noise_verdict = Verdict::kNone;
  // Noise is judged only when there is both a noise limit and a noise figure.
  if (limits.max_noise && figures.noise_pp) {
    figures.noise_verdict = *figures.noise_pp <= *limits.max_noise ? Verdict::kPass : Verdict::kFail;
  }
  const Verdict both[] = {figures.snr_verdict, figures.noise_verdict};
  const auto any = [&](Verdict wanted) {
    return std::find(std::begin(both), std::end(both), wanted) != std::end(both);
  };
  // SNR PASS with noise N/A gives PASS; SNR PASS with noise FAIL gives FAIL.
  figures.verdict = any(Verdict::kFail) ? Verdict::kFail : any(Verdict::kPass) ? Verdict::kPass : Verdict::kNone;
}

}  // namespace workstation::touch
