#pragma once

#include <QFrame>

namespace workstation::gui::wiring {

// The bordered picture beside the tree: one wiring picture at its real size
// of 484×333 logical pixels.
class WiringPictureWidget final : public QFrame {
 public:
  explicit WiringPictureWidget(int picture, QWidget* parent = nullptr);

  void SetPicture(int picture);
  [[nodiscard]] int picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int picture_;
};

}  // namespace workstation::gui::wiring
