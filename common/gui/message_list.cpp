#include "common/gui/message_list.h"

namespace common::gui {

MessageList::MessageList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

void MessageList::Append(std::string_view line) {
  addItem(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  setCurrentRow(count() - 1);
  scrollToBottom();
}

QStringList MessageList::lines() const {
  QStringList all;
  for (int row = 0; row < count(); ++row) all.push_back(item(row)->text());
  return all;
}

bool MessageList::Shows(const QString& line) const { return !findItems(line, Qt::MatchExactly).isEmpty(); }

}  // namespace common::gui
