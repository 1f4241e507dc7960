#include "installer/cli/cli_view.h"

namespace parcelor::cli {
namespace {

constexpr int kBarWidth = 40;

}  // namespace

void CliView::Print(std::ostream& stream, std::string_view text) {
  messages_.emplace_back(text);
  if (json_) return;
  ClearBar();
  stream << text << '\n' << std::flush;
  DrawBar();
}

void CliView::ReportProgress(Progress code, std::uint64_t value) {
  tally_.Apply(code, value);
  // Clearing the sum ends an operation: the bar leaves the terminal.
  bar_visible_ = code != Progress::kClearSum;
  if (!bar_visible_) ClearBar();
  if (tally_.Percent() != drawn_percent_) DrawBar();
}

void CliView::ClearBar() {
  if (drawn_percent_ < 0) return;
  err_ << "\r\033[K" << std::flush;
  drawn_percent_ = -1;
}

void CliView::DrawBar() {
  if (!progress_bar_ || !bar_visible_) return;
  const int percent = tally_.Percent();
  const int filled = percent * kBarWidth / 100;
  err_ << '\r' << '[' << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent << '%' << std::flush;
  drawn_percent_ = percent;
}

}  // namespace parcelor::cli
