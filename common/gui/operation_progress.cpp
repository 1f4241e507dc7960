#include "common/gui/operation_progress.h"

namespace common::gui {

OperationProgress::OperationProgress(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(true);
}

void OperationProgress::Show(const common::progress::Progress& progress) {
  setValue(progress.Percent());
  setVisible(progress.shown());
}

}  // namespace common::gui
