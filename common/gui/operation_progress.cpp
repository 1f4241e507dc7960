#include "common/gui/operation_progress.h"

namespace common::gui {

OperationProgress::OperationProgress(QWidget* parent)
    : QProgressBar(parent), pace_([this] {
        setValue(latest_.Percent());
        setVisible(latest_.shown());
      }) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(true);
}

void OperationProgress::Show(const common::progress::Progress& progress) {
  latest_ = progress;
  pace_.Request();
}

}  // namespace common::gui
