#pragma once

#include <QWidget>

#include "workstation/debugger/ctk_parameters.h"

namespace workstation::gui::debugger {

// The CTK parameter panel: a combo box or an edit for every setting of the
// program's parameter set, as the core's fields describe them, showing the
// set as it is when the panel is made. A change is stored at once; an entry
// a setting refuses changes nothing.
class CtkPanel final : public QWidget {
 public:
  CtkPanel(::workstation::debugger::CtkParameters& ctk, QWidget* parent = nullptr);

 private:
  ::workstation::debugger::CtkParameters& ctk_;
};

}  // namespace workstation::gui::debugger
