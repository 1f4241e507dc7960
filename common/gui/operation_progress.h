#pragma once

#include <QProgressBar>

#include "common/gui/paced_update.h"
#include "common/progress/progress.h"

namespace common::gui {

// The progress bar of an operation: shown while one runs, in whole percent,
// moved at the pace of PacedUpdate (a progress bar repaints at once on every
// change it can show).
class OperationProgress final : public QProgressBar {
  Q_OBJECT

 public:
  explicit OperationProgress(QWidget* parent = nullptr);

  void Show(const common::progress::Progress& progress);

 private:
  common::progress::Progress latest_;
  PacedUpdate pace_;
};

}  // namespace common::gui
