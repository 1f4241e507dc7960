#pragma once

#include <QIcon>
#include <QWidget>

#include "workstation/debugger/debug_session.h"

namespace workstation::gui::debugger {

// A round lamp of `size` logical pixels, sharp at every pixel ratio up to 3:
// dark green idle, bright green when a frame came, red after a frame error.
// The key lamps of the parameters table are the bright green one.
[[nodiscard]] QIcon LampIcon(::workstation::debugger::Lamp lamp, int size);

// The status lamp of "通信状态".
class StatusLamp final : public QWidget {
 public:
  explicit StatusLamp(QWidget* parent = nullptr);
  void SetLamp(::workstation::debugger::Lamp lamp);
  [[nodiscard]] ::workstation::debugger::Lamp lamp() const { return lamp_; }
  [[nodiscard]] QSize sizeHint() const override { return {16, 16}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ::workstation::debugger::Lamp lamp_ = ::workstation::debugger::Lamp::kIdle;
};

// The parameter download's result: "OK" in green letters or "NG" in red.
class DownloadResult final : public QWidget {
 public:
  explicit DownloadResult(QWidget* parent = nullptr);
  void SetPicture(::workstation::debugger::CtkPicture picture);
  [[nodiscard]] QSize sizeHint() const override { return {41, 31}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ::workstation::debugger::CtkPicture picture_ = ::workstation::debugger::CtkPicture::kHidden;
};

}  // namespace workstation::gui::debugger
