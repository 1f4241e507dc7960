/*
 * Builds the wiring dialog: a fixed-width tree filled from WiringTree's depth-tagged flat list,
 * and a picture widget that starts on the brand picture. Changing the current item looks its text
 * up with PictureOfItem and shows the picture it names. Items without a picture leave the current
 * one in place.
 */
#include "workstation/gui/wiring/wiring_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "workstation/gui/wiring/wiring_picture_widget.h"
#include "workstation/wiring/wiring_table.h"
#include "workstation/wiring/wiring_texts.h"

namespace workstation::gui::wiring {
namespace {

namespace core = ::workstation::wiring;

constexpr int kTreeWidth = 200;  // the longest family and task names show whole

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

WiringWindow::WiringWindow(QWidget* parent)
    : QDialog(parent), tree_(new QTreeWidget(this)), picture_(new WiringPictureWidget(core::kBrandPicture, this)) {
  setWindowTitle(Text(core::texts::kWindowCaption));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  tree_->setFixedWidth(kTreeWidth);
  tree_->setAccessibleName(Text(core::texts::kGroup));
  picture_->setObjectName(QStringLiteral("wiringPicture"));

  // Items are inserted in the table's order, each at the end of its parent.
  QTreeWidgetItem* parents[3] = {};
  for (const core::TreeItem& item : core::WiringTree()) {
    const QStringList text{Text(item.text)};
    auto* node =
        item.depth == 0 ? new QTreeWidgetItem(tree_, text) : new QTreeWidgetItem(parents[item.depth - 1], text);
    parents[item.depth] = node;
  }
  // Only the first top-level item starts expanded.
  tree_->expandItem(tree_->topLevelItem(0));
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (current == nullptr) return;
    // The lookup goes by the item's shown text, so two items with equal text get the same picture.
    if (const auto id = core::PictureOfItem(current->text(0).toStdString())) picture_->SetPicture(*id);
  });

  auto* group = new QGroupBox(Text(core::texts::kGroup), this);
  auto* row = new QHBoxLayout(group);
  row->addWidget(tree_);
  // AlignTop keeps the fixed-size picture at the top when the tree is taller.
  row->addWidget(picture_, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
}

}  // namespace workstation::gui::wiring
