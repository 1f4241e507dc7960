/*
 * Gives the debug session a view made of three single-shot QTimers, one per DebugTimer and all
 * created here, plus message boxes under the program's title. The refresh calls do nothing.
 * Timeouts reach the session only after Attach; until then they are dropped.
 */
#include "workstation/gui/debug_page_slot.h"

#include "common/gui/message_box.h"
#include "common/gui/text.h"
#include "workstation/session/session_texts.h"

namespace workstation::gui {

DebugPageSlot::DebugPageSlot(QWidget* parent) : QWidget(parent) {
  for (const auto timer :
       {debugger::DebugTimer::kSettling, debugger::DebugTimer::kWatchdog, debugger::DebugTimer::kStopAfterPause}) {
    auto* qt_timer = new QTimer(this);
    qt_timer->setSingleShot(true);
    connect(qt_timer, &QTimer::timeout, this, [this, timer] {
      // session_ stays null until Attach, so a timeout before it is ignored.
      if (session_ != nullptr) session_->OnTimer(timer);
    });
    timers_[timer] = qt_timer;
  }
}

void DebugPageSlot::ShowMessageBox(std::string_view text) {
  common::gui::ShowMessageBox(*this, common::gui::FromUtf8(session::texts::kProgramTitle), text);
}

void DebugPageSlot::StartTimer(debugger::DebugTimer timer, std::chrono::milliseconds delay) {
  // at throws std::out_of_range for a timer the constructor did not create. Starting a running
  // timer restarts it with the new delay.
  timers_.at(timer)->start(delay);
}

void DebugPageSlot::StopTimer(debugger::DebugTimer timer) { timers_.at(timer)->stop(); }

}  // namespace workstation::gui
