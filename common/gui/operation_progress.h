#pragma once

#include <QProgressBar>

#include "common/progress/progress.h"

namespace common::gui {

// The progress bar of an operation: shown while one runs, in whole percent.
class OperationProgress final : public QProgressBar {
  Q_OBJECT

 public:
  explicit OperationProgress(QWidget* parent = nullptr);

  void Show(const common::progress::Progress& progress);
};

}  // namespace common::gui
