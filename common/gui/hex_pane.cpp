/*
 * A read-only, fixed-font view that never wraps and shows a UTF-8 dump as given; the user can
 * select and copy the text but not edit it.
 */
#include "common/gui/hex_pane.h"

#include <QFontDatabase>

#include "common/gui/text.h"

namespace common::gui {

HexPane::HexPane(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
}

void HexPane::Show(std::string_view text) { setPlainText(FromUtf8(text)); }

}  // namespace common::gui
