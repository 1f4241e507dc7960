#pragma once

#include <QDialog>
#include <QTreeWidget>

namespace workstation::gui::wiring {

class WiringPictureWidget;

// How to wire the adapter to each chip: the tree of chip families and
// tasks on the left, the selected task's picture beside it. Selecting a
// chip family leaves the picture shown before. Closing it only hides it.
class WiringWindow final : public QDialog {
 public:
  explicit WiringWindow(QWidget* parent = nullptr);

  [[nodiscard]] QTreeWidget* tree() const { return tree_; }
  [[nodiscard]] const WiringPictureWidget* picture() const { return picture_; }

 private:
  QTreeWidget* tree_;
  WiringPictureWidget* picture_;
};

}  // namespace workstation::gui::wiring
