/*
 * Opens the box window-modal and returns at once; the box deletes itself when closed, so the
 * caller keeps no pointer to it.
 */
#include "common/gui/message_box.h"

#include <QMessageBox>

#include "common/gui/text.h"

namespace common::gui {

void ShowMessageBox(QWidget& parent, const QString& title, std::string_view text) {
  auto* box = new QMessageBox(QMessageBox::NoIcon, title, FromUtf8(text), QMessageBox::Ok, &parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace common::gui
