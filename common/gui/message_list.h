#pragma once

#include <QListWidget>
#include <QStringList>
#include <string_view>

namespace common::gui {

// A program's message list: every line goes to the end and is selected, so
// the list scrolls to the newest.
class MessageList final : public QListWidget {
  Q_OBJECT

 public:
  explicit MessageList(QWidget* parent = nullptr);

  void Append(std::string_view line);
  [[nodiscard]] QStringList lines() const;
  [[nodiscard]] bool Shows(const QString& line) const;
};

}  // namespace common::gui
