/*
 * Implements the debug page's view for a terminal. Each frame is printed in the form chosen by
 * StdoutForm: a CSV-like line, a JSON line, a live table throttled to one redraw per 100 ms, or
 * nothing. The page's timers become steady-clock deadlines in an array indexed by the DebugTimer
 * value, which the command loop reads through NextDeadline and takes one by one through
 * TakeDueTimer. The print paths read page_, which Watch must set before the first frame.
 */
#include "workstation/cli/debug_terminal_view.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <nlohmann/json.hpp>
#include <span>

namespace workstation::cli {
namespace {

using debugger::DebugTimer;

// A table redrawn for every frame would flood a slow terminal.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// The timer's enum value is its index into deadlines_, which has three slots.
std::size_t Slot(debugger::DebugTimer timer) { return static_cast<std::size_t>(timer); }

nlohmann::json Values(const std::array<std::int32_t, common::wire::kMaxChannels>& values, int channels) {
  // Sends only the first `channels` values to JSON, as an array; `channels` must not exceed
  // kMaxChannels.
  return std::span(values).first(static_cast<std::size_t>(channels));
}

}  // namespace

void DebugTerminalView::ShowMessageBox(std::string_view text) {
  messages_.ShowMessageBox(text);
  // With the count at zero, the next DrawTable does not move the cursor up over the message.
  drawn_lines_ = 0;  // the table goes on below the message
}

void DebugTerminalView::StartTimer(debugger::DebugTimer timer, std::chrono::milliseconds delay) {
  // Starting a timer that is already running replaces its deadline.
  deadlines_[Slot(timer)] = Clock::now() + delay;
}

void DebugTerminalView::StopTimer(debugger::DebugTimer timer) { deadlines_[Slot(timer)].reset(); }

std::optional<DebugTerminalView::Clock::time_point> DebugTerminalView::NextDeadline() const {
  std::optional<Clock::time_point> next;
  for (const auto& deadline : deadlines_) {
    // The result is the earliest deadline that is set; with none set it is empty and the loop
    // waits its full poll.
    if (deadline && (!next || *deadline < *next)) next = deadline;
  }
  return next;
}

std::optional<debugger::DebugTimer> DebugTerminalView::TakeDueTimer(Clock::time_point now) {
  // One due timer per call, checked in a fixed order, so when several are due kSettling comes
  // first; the caller repeats until none is left.
  for (const debugger::DebugTimer timer :
       {debugger::DebugTimer::kSettling, debugger::DebugTimer::kWatchdog, debugger::DebugTimer::kStopAfterPause}) {
    auto& deadline = deadlines_[Slot(timer)];
    if (deadline && *deadline <= now) {
      deadline.reset();
      return timer;
    }
  }
  return std::nullopt;
}

void DebugTerminalView::ShowFrame() {
  switch (output_) {
    case StdoutForm::kLines:
      return PrintLine();
    case StdoutForm::kJsonLines:
      return PrintJson();
    case StdoutForm::kLiveTable:
      // Frames that arrive within 100 ms of the last draw are not drawn; Finish draws the final
      // state.
      if (Clock::now() - last_drawn_ >= kRedrawInterval) DrawTable();
      return;
    case StdoutForm::kAtTheEnd:
      return;
  }
}

void DebugTerminalView::Finish() {
  if (output_ == StdoutForm::kLiveTable && page_ != nullptr && page_->parameters_table().has_values) DrawTable();
}

// The data table's newest row, after the number of its record.
void DebugTerminalView::PrintLine() const {
  const auto& table = page_->data_table();
  // Records size minus one is the index of the newest record, so at least one record must exist.
  std::string line = fmt::format("{}", page_->records().size() - 1);
  for (int channel = 0; channel < table.channels(); ++channel)
    line += "," + debugger::CellText(table.rows().back(), channel);
  out_ << line << '\n' << std::flush;
}

void DebugTerminalView::PrintJson() const {
  const auto& table = page_->parameters_table();
  const int channels = table.channels;
  const nlohmann::json frame{{"frame", page_->records().size() - 1},
                             {"baseline", Values(table.values.baseline, channels)},
                             {"rawdata", Values(table.values.raw, channels)},
                             {"differ", Values(table.values.differ, channels)},
                             {"key_flags", table.values.key_flags}};
  out_ << frame.dump() << '\n' << std::flush;
}

void DebugTerminalView::DrawTable() {
  const auto& controls = page_->controls();
  const auto& table = page_->parameters_table();
  // ANSI escapes move the cursor up over the previous table and clear to the end of the screen, so
  // the new table overwrites the old one in place.
  if (drawn_lines_ > 0) out_ << "\033[" << drawn_lines_ << "A\033[J";
  fmt::print(out_, "{} {}   {} channels   {}   record {}\n", controls.link_label, controls.link_rate, controls.channels,
             controls.status_text, page_->records().size() - 1);
  fmt::print(out_, "{:>4} {:>9} {:>9} {:>8}  {}\n", "Ch", "Baseline", "Rawdata", "Differ", "Key");
  for (int channel = 0; channel < table.channels; ++channel) {
    const auto i = static_cast<std::size_t>(channel);
    // Bit `channel` of key_lamps marks a touched key.
    const bool touched = (table.key_lamps >> channel & 1U) != 0;
    fmt::print(out_, "{:>4} {:>9} {:>9} {:>8}  {}\n", channel, static_cast<std::uint32_t>(table.values.baseline[i]),
               static_cast<std::uint32_t>(table.values.raw[i]), table.values.differ[i], touched ? "*" : "");
  }
  out_ << std::flush;
  // Two header lines plus one line per channel, so 8 channels give 10 lines to move up over next
  // time.
  drawn_lines_ = table.channels + 2;
  last_drawn_ = Clock::now();
}

}  // namespace workstation::cli
