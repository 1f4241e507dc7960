#include "workstation/gui/debug_page_slot.h"

#include <QMessageBox>

#include "workstation/session/session_texts.h"

namespace workstation::gui {

DebugPageSlot::DebugPageSlot(QWidget* parent) : QWidget(parent) {
  for (const auto timer :
       {debugger::DebugTimer::kSettling, debugger::DebugTimer::kWatchdog, debugger::DebugTimer::kStopAfterPause}) {
    auto* qt_timer = new QTimer(this);
    qt_timer->setSingleShot(true);
    connect(qt_timer, &QTimer::timeout, this, [this, timer] {
      if (session_ != nullptr) session_->OnTimer(timer);
    });
    timers_[timer] = qt_timer;
  }
}

void DebugPageSlot::ShowMessageBox(std::string_view text) {
  auto* box =
      new QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(session::texts::kProgramTitle.data()),
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void DebugPageSlot::StartTimer(debugger::DebugTimer timer, std::chrono::milliseconds delay) {
  timers_.at(timer)->start(delay);
}

void DebugPageSlot::StopTimer(debugger::DebugTimer timer) { timers_.at(timer)->stop(); }

}  // namespace workstation::gui
