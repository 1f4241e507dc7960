#include "common/gui/operation_progress.h"

namespace common::gui {

OperationProgress::OperationProgress(QWidget* parent)
    : QProgressBar(parent), pace_([this] {
        if (latest_.shown()) setValue(latest_.Percent());
        setVisible(latest_.shown());
      }) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(true);
}

// A bar that is hidden keeps the value it ended with: an operation's last
// step is shown before the bar goes, however close behind it the end came.
void OperationProgress::Show(const common::progress::Progress& progress) {
  if (!progress.shown() && latest_.shown()) pace_.Flush();
  latest_ = progress;
  pace_.Request();
}

}  // namespace common::gui
