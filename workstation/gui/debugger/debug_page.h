#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <array>

#include "workstation/debugger/debug_view.h"
#include "workstation/session/workstation_session.h"

namespace workstation::gui::debugger {

class CtkPanel;
class CurveGraphWidget;
class DataTableModel;
class DownloadResult;
class ParametersTableModel;
class RepaintPacer;
class StatusLamp;
class YLimitsGroup;

// The debug tab: the three curve graphs (or the data table in their place),
// the parameters table with a tick box per channel, and the page's controls
// on the right. It is the view of the session's debug page, which it takes
// over when it is made, and forwards every click to that page. Frames may
// arrive a thousand times a second; what they change reaches the screen at
// most once per refresh.
//
// Ctrl+Shift+K on the page turns the CTK panel's switch on or off, for the
// chips whose touch block takes the parameter set; selecting the debug tab
// turns it off again.
//
// The session must not call the page once the page is gone: destroy the
// session first, or give its debug page another view.
class DebugPage final : public QWidget, public ::workstation::debugger::DebugView {
 public:
  DebugPage(session::WorkstationSession& session, QWidget* parent = nullptr);
  ~DebugPage() override;

  void ShowMessageBox(std::string_view text) override;
  void RefreshControls() override;
  void RebuildTables() override;
  void ShowFrame() override;
  void RepaintGraphs() override;
  void StartTimer(::workstation::debugger::DebugTimer timer, std::chrono::milliseconds delay) override;
  void StopTimer(::workstation::debugger::DebugTimer timer) override;

  // Changes wait for the next screen refresh to be shown.
  [[nodiscard]] bool RenderPending() const;

 private:
  [[nodiscard]] ::workstation::debugger::DebugSession& page() { return session_.debug(); }
  QWidget* MakeDisplay();
  QWidget* MakeParametersGroup();
  QWidget* MakeControls();
  void Render();
  void ShowControls();
  QTimer& timer(::workstation::debugger::DebugTimer which) { return timers_[static_cast<std::size_t>(which)]; }

  session::WorkstationSession& session_;
  std::array<QTimer, 3> timers_;  // by DebugTimer
  RepaintPacer* pacer_ = nullptr;
  bool controls_changed_ = false;
  bool frames_changed_ = false;
  bool graphs_changed_ = false;
  bool tables_rebuilt_ = false;

  std::array<CurveGraphWidget*, 3> graphs_{};
  QStackedWidget* display_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QWidget* data_kinds_ = nullptr;
  ParametersTableModel* parameters_model_ = nullptr;
  QTableView* parameters_view_ = nullptr;
  DataTableModel* data_model_ = nullptr;
  QTableView* data_view_ = nullptr;
  YLimitsGroup* y_limits_ = nullptr;
  QLabel* status_text_ = nullptr;
  StatusLamp* status_lamp_ = nullptr;
  QLineEdit* channel_count_ = nullptr;
  QLabel* link_label_ = nullptr;
  QLineEdit* link_rate_ = nullptr;
  CtkPanel* ctk_panel_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* modify_ = nullptr;
  QCheckBox* save_data_ = nullptr;
  DownloadResult* download_result_ = nullptr;
};

}  // namespace workstation::gui::debugger
