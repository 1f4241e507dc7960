/*
 * Builds the about dialog in one row: the icon at the top left, then a column of the three text
 * lines, then the default OK button, which accepts the dialog.
 */
#include "workstation/gui/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/gui/svg_picture.h"
#include "common/gui/text.h"
#include "workstation/session/session_texts.h"

namespace workstation::gui {

using common::gui::FromUtf8;

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  namespace texts = session::texts;
  setWindowTitle(FromUtf8(texts::kAboutCaption));
  auto* row = new QHBoxLayout(this);
  auto* icon = new QLabel(this);
  // The icon is rendered at the widget's device pixel ratio, so a 48×48 logical icon gets enough
  // pixels on a high-density screen.
  icon->setPixmap(common::gui::SvgPixmap(QStringLiteral(":/orvik/icon.svg"), QSize(48, 48), devicePixelRatioF()));
  row->addWidget(icon, 0, Qt::AlignTop);
  // The column has no parent until row->addLayout takes it over.
  auto* column = new QVBoxLayout;
  for (const std::string_view line : {texts::kAboutSoftware, texts::kAboutFirmware, texts::kAboutHardware}) {
    auto* label = new QLabel(FromUtf8(line), this);
    // Each line can be selected with the mouse, so its text can be copied.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(label);
  }
  row->addLayout(column);
  auto* ok = new QPushButton(FromUtf8(texts::kAboutOk), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  row->addWidget(ok, 0, Qt::AlignTop);
}

}  // namespace workstation::gui
