#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <map>
#include <vector>

#include "common/gui/hex_pane.h"
#include "common/gui/message_list.h"
#include "common/gui/operation_progress.h"
#include "workstation/gui/chip_page_widget.h"
#include "workstation/gui/eeprom_table.h"
#include "workstation/images/file_dialogs.h"
#include "workstation/operations/programming_view.h"
#include "workstation/session/workstation_session.h"

namespace workstation::gui {

// The "烧录" tab: the operation buttons in their three groups, the five
// panes on tabs, the progress bar and result picture, and the chip pages
// on the right. It renders what the operations tell it and hands clicks to
// the session; the rules are the core's.
class ProgrammingPage final : public QWidget, public operations::ProgrammingView {
  Q_OBJECT

 public:
  explicit ProgrammingPage(QWidget* parent = nullptr);

  // Builds the chip pages of `session` and wires the buttons; the page asks
  // `chooser` for the files to open and save.
  void Attach(session::WorkstationSession& session, images::PathChooser& chooser);
  // The session is going: an in-place edit still open (its editor commits
  // when the window closes) no longer reaches it.
  void Detach();
  // The pane tabs in the session's language; the rest follows SwitchLanguage.
  void RetranslateTabs();

  // ProgrammingView.
  void AppendMessage(std::string_view line) override;
  void ShowFirstDifference(const link::ByteDifference& difference, std::string_view line) override;
  void ShowMessageBox(std::string_view text) override;
  void ShowProgress(const common::progress::Progress& progress) override;
  void ShowResult(operations::ResultPicture picture) override;
  void EnableControls(std::span<const int> ids, bool enabled) override;
  void SetControlText(int id, std::string_view text) override;
  void ShowPane(operations::BufferPane pane, std::string text) override;
  void ShowEepromTable(operations::EepromTable table, std::span<const std::uint8_t> bytes) override;
  void SwitchChipPages() override;
  void OperationFinished() override;

  [[nodiscard]] common::gui::MessageList& messages() { return *messages_; }
  [[nodiscard]] operations::ResultPicture result() const { return result_; }
  [[nodiscard]] ChipPageWidget* shown_chip_page() const;

 signals:
  // The chip the pages show now (a production file may have chosen it).
  void chipShown(int IC_type);
  void operationFinished();

 private:
  QPushButton* AddButton(QLayout& layout, int id, std::string_view text);
  QGroupBox* AddFrame(QLayout& layout, int id);
  void BuildChipPages();
  void RefreshShownChipPage();
  void ShowTabTexts();
  [[nodiscard]] common::text::Language language() const;

  session::WorkstationSession* session_ = nullptr;
  images::PathChooser* chooser_ = nullptr;
  std::map<int, QAbstractButton*> buttons_;
  std::map<int, QGroupBox*> frames_;
  QTabWidget* panes_;
  common::gui::MessageList* messages_;
  common::gui::HexPane* write_pane_;
  common::gui::HexPane* read_pane_;
  EepromTable* eeprom_write_;
  EepromTable* eeprom_read_;
  common::gui::OperationProgress* progress_;
  QLabel* picture_;
  std::map<operations::ResultPicture, QPixmap> pictures_;
  operations::ResultPicture result_ = operations::ResultPicture::kHidden;
  QStackedWidget* chip_pages_;
  std::vector<ChipPageWidget*> page_widgets_;  // by family, configuration page then trim page
};

}  // namespace workstation::gui
