/*
 * Implements Console so that lines and the bar on err never mix: each text is kept in messages
 * and, unless a JSON report is due, the bar is erased, the text written and flushed, and the bar
 * drawn again.
 */
#include "common/terminal/console.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace common::terminal {
namespace {

constexpr int kBarWidth = 40;

}  // namespace

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  return _isatty(_fileno(stream)) != 0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

void Console::Print(std::ostream& stream, std::string_view text) {
  messages_.emplace_back(text);
  if (json_) return;
  ClearBar();
  stream << text << '\n' << std::flush;
  DrawBar();
}

void Console::ShowProgress(const progress::Progress& progress) {
  bar_visible_ = progress.shown();
  if (!bar_visible_) return ClearBar();
  const int percent = progress.Percent();
  // An unchanged percent already on screen is not drawn again, sparing the terminal a write for
  // each update.
  if (percent == percent_ && bar_drawn_) return;
  percent_ = percent;
  DrawBar();
}

void Console::ClearBar() {
  if (!bar_drawn_) return;
  err_ << "\r\033[K" << std::flush;
  bar_drawn_ = false;
}

void Console::DrawBar() {
  if (!progress_bar_ || !bar_visible_) return;
  // Scales the percent to 40 columns: 55% fills 55 × 40 ÷ 100 = 22 of them.
  const int filled = percent_ * kBarWidth / 100;
  err_ << '\r' << '[' << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent_ << '%' << std::flush;
  bar_drawn_ = true;
}

}  // namespace common::terminal
