#pragma once

#include <QListWidget>
#include <QStringList>
#include <string_view>

#include "common/gui/paced_update.h"

namespace common::gui {

// A program's message list: every line goes to the end and is selected, so
// the list scrolls to the newest. Lines that come in a burst are shown
// together, at the pace of PacedUpdate.
class MessageList final : public QListWidget {
  Q_OBJECT

 public:
  explicit MessageList(QWidget* parent = nullptr);

  void Append(std::string_view line);
  void Clear();
  // Every line, also those still waiting to be shown.
  [[nodiscard]] QStringList lines() const;
  [[nodiscard]] bool Shows(const QString& line) const;
  // Lines wait to be shown.
  [[nodiscard]] bool pending() const { return !pending_.isEmpty(); }

 private:
  void ShowPending();

  QStringList pending_;
  PacedUpdate pace_;
};

}  // namespace common::gui
