#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>
#include <string>

#include "common/hid/transport.h"
#include "workstation/gui/debugger/debug_page.h"
#include "workstation/gui/programming_page.h"
#include "workstation/gui/qt_link_sink.h"
#include "workstation/gui/wiring/wiring_window.h"
#include "workstation/images/file_dialogs.h"
#include "workstation/session/workstation_session.h"

namespace workstation::gui {

// The workstation's window: logo, communication, chip and language choices,
// the "烧录" and "调试" tabs, and the about box in the Help menu. It owns the
// session and forwards what the user does to it; the session's link events
// arrive here on the window's thread.
class MainWindow final : public QMainWindow, private LinkEventReceiver {
  Q_OBJECT

 public:
  // nullptr with `error` set when the adapter option names no transport.
  // Without a chooser the platform's file dialogs ask for paths.
  static std::unique_ptr<MainWindow> Open(session::SessionOptions options, std::string& error,
                                          std::unique_ptr<images::PathChooser> chooser = nullptr);
  ~MainWindow() override;

  [[nodiscard]] session::WorkstationSession& session() { return *session_; }
  [[nodiscard]] ProgrammingPage& programming_page() { return *programming_; }
  [[nodiscard]] debugger::DebugPage& debug_page() { return *debug_; }
  [[nodiscard]] wiring::WiringWindow& wiring_window() { return *wiring_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  MainWindow();
  void Start(session::SessionOptions options, std::string& error, std::unique_ptr<images::PathChooser> chooser);
  void BuildTopRow(QWidget& central);
  void ShowWindowTexts();
  void Shutdown();

  void OnLinkStatus(const link::LinkStatus& status) override;
  void OnDebugStatus(const link::DebugStatus& status) override;
  void OnMessageBox(const std::string& text) override;

  QtLinkSink sink_{*this};
  ::workstation::debugger::NoDebugView no_debug_view_;
  ProgrammingPage* programming_;
  debugger::DebugPage* debug_ = nullptr;  // made once the session is there
  wiring::WiringWindow* wiring_;
  QTabWidget* tabs_;
  QPushButton* wiring_button_;
  QGroupBox* communication_frame_;
  QRadioButton* usb_;
  QGroupBox* chip_frame_;
  QComboBox* chips_;
  QGroupBox* language_frame_;
  QComboBox* languages_;
  QMenu* help_;
  std::unique_ptr<images::PathChooser> chooser_;
  std::unique_ptr<session::WorkstationSession> session_;
  std::unique_ptr<common::hid::DeviceWatch> watch_;  // before the session goes
  bool shut_down_ = false;
};

}  // namespace workstation::gui
