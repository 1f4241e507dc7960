/*
 * Formats a touch report for people and for --json. PrintTouchTable writes a header of limits,
 * then one fixed-width row per channel. TouchChannelJson builds one object per channel.
 * PrintTouchFailures explains each channel that did not pass. A missing figure shows as "N/A" in
 * text and as null in JSON.
 */
#include "workstation/cli/touch_printer.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <optional>
#include <string>

#include "workstation/touch/touch_definitions.h"
#include "workstation/touch/touch_settings.h"

namespace workstation::cli {
namespace {

using touch::ChannelFigures;
using touch::TouchReport;
using touch::Verdict;

template <typename Value>
std::string Cell(const std::optional<Value>& value, const char* format) {
  // The format is chosen by the caller at run time, hence fmt::runtime: Cell(3.14159, "{:.2f}")
  // gives "3.14", and an empty value gives "N/A".
  return value ? fmt::format(fmt::runtime(format), *value) : std::string("N/A");
}

template <typename Value>
nlohmann::json Figure(const std::optional<Value>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// A report without a noise limit prints "none".
std::string NoiseLimitText(const TouchReport& report) {
  return report.limits.max_noise ? touch::FormatLimit(*report.limits.max_noise) : "none";
}

// The checks run in order: a missing noise figure is named first, then a lack of touched frames;
// any other case is reported as "noise 0".
std::string_view WhyNoSnr(const ChannelFigures& figures) {
  if (!figures.noise_pp) return "no untouched frame";
  if (figures.touched_frames == 0) return "no touched frame";
  return "noise 0";
}

}  // namespace

void PrintTouchTable(std::ostream& out, const TouchReport& report) {
  // The Level column is added only when touches are found by detection level, in the header and in
  // every row alike.
  const bool levels = report.touched_by == touch::TouchedBy::kDetectionLevel;
  // The frame count in the header comes from the first channel; an empty report shows 0.
  const std::size_t frames = report.channels.empty() ? 0 : report.channels.front().frames;
  fmt::print(out, "touched by {}; SNR limit {}; noise limit {}; {} frames\n", touch::TouchedByName(report.touched_by),
             touch::FormatLimit(report.limits.min_snr), NoiseLimitText(report), frames);
  fmt::print(out, "{:>3} {:>9} {:>9} {:>9} {:>8} {:>7} {:>7}{}  {}\n", "Ch", "Baseline", "Noise p-p", "Noise RMS",
             "Signal", "SNR", "Touches", levels ? fmt::format(" {:>7}", "Level") : "", "Verdict");
  for (const ChannelFigures& figures : report.channels) {
    fmt::print(out, "{:>3} {:>9} {:>9} {:>9} {:>8} {:>7} {:>7}{}  {}\n", figures.channel,
               Cell(figures.baseline, "{:.1f}"), Cell(figures.noise_pp, "{}"), Cell(figures.noise_rms, "{:.2f}"),
               Cell(figures.signal, "{:.1f}"), Cell(figures.snr, "{:.2f}"), figures.touches,
               levels ? fmt::format(" {:>7}", Cell(figures.detection_level, "{:.1f}")) : "",
               touch::VerdictText(figures.verdict));
  }
}

nlohmann::json TouchChannelJson(const TouchReport& report, const ChannelFigures& figures) {
  // The definitions are rebuilt for each channel, so every JSON line stands alone with its full
  // set.
  nlohmann::json definitions = nlohmann::json::object();
  for (const touch::FigureDefinition& figure : touch::kFigureDefinitions) {
    definitions[std::string(figure.key)] = figure.definition;
  }
  definitions["touched"] = touch::TouchedDefinition(report.touched_by);
  return {
      {"channel", figures.channel},
      {"frames", figures.frames},
      {"touched_frames", figures.touched_frames},
      {"baseline", Figure(figures.baseline)},
      {"noise_pp", Figure(figures.noise_pp)},
      {"noise_rms", Figure(figures.noise_rms)},
      {"signal", Figure(figures.signal)},
      {"snr", Figure(figures.snr)},
      {"touches", figures.touches},
      {"detection_level", Figure(figures.detection_level)},
      {"snr_verdict", touch::VerdictText(figures.snr_verdict)},
      {"noise_verdict", touch::VerdictText(figures.noise_verdict)},
      {"verdict", touch::VerdictText(figures.verdict)},
      {"touched_by", touch::TouchedByName(report.touched_by)},
      {"min_snr", report.limits.min_snr},
      {"max_noise", Figure(report.limits.max_noise)},
      {"detection_level_setting", Figure(report.detection_level)},
      {"definitions", definitions},
  };
}

void PrintTouchFailures(std::ostream& err, const TouchReport& report, std::string_view source) {
  const std::string prefix = source.empty() ? std::string() : fmt::format("{}: ", source);
  for (const ChannelFigures& figures : report.channels) {
    if (figures.verdict == Verdict::kPass) continue;
    // A channel with no verdict gets one explanatory line and no FAIL lines; the second clause
    // depends on whether a noise limit is set.
    if (figures.verdict == Verdict::kNone) {
      fmt::print(err, "{}channel {}: N/A: no SNR ({}), {}\n", prefix, figures.channel, WhyNoSnr(figures),
                 report.limits.max_noise ? "no noise p-p" : "no noise limit");
      continue;
    }
    // A channel can fail on both SNR and noise, and then it gets two lines.
    if (figures.snr_verdict == Verdict::kFail) {
      fmt::print(err, "{}channel {}: FAIL: SNR {:.2f} below {}\n", prefix, figures.channel, *figures.snr,
                 touch::FormatLimit(report.limits.min_snr));
    }
    if (figures.noise_verdict == Verdict::kFail) {
      fmt::print(err, "{}channel {}: FAIL: noise p-p {} above {}\n", prefix, figures.channel, *figures.noise_pp,
                 NoiseLimitText(report));
    }
  }
}

}  // namespace workstation::cli
