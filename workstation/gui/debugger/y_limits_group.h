#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <array>

#include "workstation/debugger/debug_session.h"

namespace workstation::gui::debugger {

// "Y坐标设置": a lower and an upper limit per graph. The edits take whole
// numbers only; every complete number gives its graph the new range at once,
// and an edit left without one shows its last good value again.
class YLimitsGroup final : public QGroupBox {
 public:
  YLimitsGroup(::workstation::debugger::DebugSession& page, QWidget* parent = nullptr);

  // The edits, not their labels, follow the run's state.
  void SetEditable(bool editable);

 private:
  void Edited(::workstation::debugger::GraphKind kind);
  void ShowLimits(::workstation::debugger::GraphKind kind);
  QLineEdit*& edit(::workstation::debugger::GraphKind kind, int end) {
    return edits_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(end)];
  }

  ::workstation::debugger::DebugSession& page_;
  std::array<std::array<QLineEdit*, 2>, 3> edits_{};  // by graph: lower, upper
};

}  // namespace workstation::gui::debugger
