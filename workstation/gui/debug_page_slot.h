#pragma once

#include <QTimer>
#include <QWidget>
#include <map>

#include "workstation/debugger/debug_session.h"
#include "workstation/debugger/debug_view.h"

namespace workstation::gui {

// Where the debug page goes: the "调试" tab's widget and the debug
// session's view. It keeps the session's timers running and shows its
// message boxes; the debug page's own widgets replace this class.
class DebugPageSlot final : public QWidget, public debugger::DebugView {
  Q_OBJECT

 public:
  explicit DebugPageSlot(QWidget* parent = nullptr);

  void Attach(debugger::DebugSession& session) { session_ = &session; }

  void ShowMessageBox(std::string_view text) override;
  void RefreshControls() override {}
  void RebuildTables() override {}
  void ShowFrame() override {}
  void RepaintGraphs() override {}
  void StartTimer(debugger::DebugTimer timer, std::chrono::milliseconds delay) override;
  void StopTimer(debugger::DebugTimer timer) override;

 private:
  debugger::DebugSession* session_ = nullptr;
  std::map<debugger::DebugTimer, QTimer*> timers_;
};

}  // namespace workstation::gui
