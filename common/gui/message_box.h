#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

namespace common::gui {

// A program's message box with its OK button. It is modal to its window but
// does not wait: the link's answers go on arriving while it is open.
void ShowMessageBox(QWidget& parent, const QString& title, std::string_view text);

}  // namespace common::gui
