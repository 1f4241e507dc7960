/*
 * Prints message lines to out_ and message boxes to err_, records both in messages_ in arrival
 * order, and keeps a one-line progress bar on err_. Before any text it erases the bar and
 * afterwards redraws it, so text never lands inside the bar. With json_ set, lines are only
 * recorded.
 */
#include "updater/cli/cli_view.h"

#include <algorithm>

namespace flashgate::cli {
namespace {

constexpr int kBarWidth = 40;

}  // namespace

void CliView::AppendMessage(std::string_view line) { Print(out_, line); }

void CliView::ShowMessageBox(std::string_view text) { Print(err_, text); }

void CliView::Print(std::ostream& stream, std::string_view text) {
  messages_.emplace_back(text);
  if (json_) return;
  ClearBar();
  stream << text << '\n' << std::flush;
  DrawBar();
}

void CliView::ShowProgress(bool visible) {
  if (!visible) ClearBar();
  bar_visible_ = visible;
  DrawBar();
}

void CliView::SetProgress(int position) {
  const int clamped = std::clamp(position, 0, 100);
  // An unchanged percentage does not rewrite the line, but a position that has not been drawn yet
  // still is.
  if (clamped == position_ && bar_drawn_) return;
  position_ = clamped;
  DrawBar();
}

void CliView::ClearBar() {
  if (!bar_drawn_) return;
  // \r goes back to column 0 and ESC[K erases to the end of the line, which leaves the cursor
  // where the next text starts.
  err_ << "\r\033[K" << std::flush;
  bar_drawn_ = false;
}

void CliView::DrawBar() {
  if (!progress_bar_ || !bar_visible_) return;
  // Integer division: 37 % gives 37*40/100 = 14 '#' and 26 spaces.
  const int filled = position_ * kBarWidth / 100;
  err_ << '\r' << '[' << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << position_ << '%' << std::flush;
  bar_drawn_ = true;
}

}  // namespace flashgate::cli
