#pragma once

#include <QPlainTextEdit>
#include <string_view>

namespace common::gui {

// A buffer dump: read-only, monospace, one line of the dump a line.
class HexPane final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit HexPane(QWidget* parent = nullptr);

  void Show(std::string_view text);
};

}  // namespace common::gui
