/*
 * Appended lines collect in pending_ and reach the list only when PacedUpdate calls ShowPending.
 * That call adds them all at once, selects the last row and scrolls to it. Clear, lines and Shows
 * cover both shown and pending lines.
 */
#include "common/gui/message_list.h"

#include "common/gui/text.h"

namespace common::gui {

MessageList::MessageList(QWidget* parent) : QListWidget(parent), pace_([this] { ShowPending(); }) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

void MessageList::Append(std::string_view line) {
  pending_.push_back(FromUtf8(line));
  pace_.Request();
}

void MessageList::ShowPending() {
  if (pending_.isEmpty()) return;
  addItems(pending_);
  pending_.clear();
  setCurrentRow(count() - 1);
  scrollToBottom();
}

void MessageList::Clear() {
  pending_.clear();
  clear();
}

QStringList MessageList::lines() const {
  QStringList all;
  for (int row = 0; row < count(); ++row) all.push_back(item(row)->text());
  // Pending lines follow the shown ones, in the order they came.
  return all + pending_;
}

bool MessageList::Shows(const QString& line) const {
  return pending_.contains(line) || !findItems(line, Qt::MatchExactly).isEmpty();
}

}  // namespace common::gui
