/*
 * Builds the programming tab's three columns (operation buttons in group boxes, the message and
 * buffer panes with progress bar and result picture, and a stack of chip pages) and implements the
 * ProgrammingView calls through which the operations update them. Buttons and frames are kept in
 * maps by control id, so EnableControls and SetControlText reach them by id. Nothing acts until
 * Attach, which connects the buttons to the session's operations and builds the chip pages; Detach
 * cuts the page off before the session is freed. Chip pages are held two per family, configuration
 * then trim, and SwitchChipPages picks one from the session's chip and trim mode.
 */
#include "workstation/gui/programming_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "common/files/utf8_path.h"
#include "common/gui/message_box.h"
#include "common/gui/svg_picture.h"
#include "common/gui/text.h"
#include "workstation/operations/control_ids.h"
#include "workstation/operations/page_texts.h"
#include "workstation/shell/chip_catalogue.h"

namespace workstation::gui {

using common::gui::FromUtf8;

namespace {

using operations::ProgrammingOperations;
using operations::ResultPicture;
namespace controls = operations::controls;
namespace texts = operations::texts;

// Result picture box; pixmaps are drawn at this size times the screen's ratio.
constexpr QSize kPictureSize(80, 50);

// What each button of the left column does.
struct ButtonAction {
  // Control id of the button, the key into buttons_.
  int id;
  // Member function run on the session's ProgrammingOperations when the button is clicked.
  void (ProgrammingOperations::*run)();
};
// Open File and Write Flash have no row here: Attach connects them through the session, since they
// need more than a plain operation call.
constexpr ButtonAction kOperationButtons[] = {
    {controls::kReadFlash, &ProgrammingOperations::ReadFlash},
    {controls::kWriteEeprom, &ProgrammingOperations::WriteEeprom},
    {controls::kReadEeprom, &ProgrammingOperations::ReadEeprom},
    {controls::kReadConfig, &ProgrammingOperations::ReadConfig},
    {controls::kPower3V, &ProgrammingOperations::PowerOn3V},
    {controls::kPower5V, &ProgrammingOperations::PowerOn5V},
    {controls::kPowerOff, &ProgrammingOperations::PowerOff},
};

// The result pictures: what the label shows and the name it goes by (its
// accessible name, and a property tests read).
struct Picture {
  ResultPicture picture;
  const char* resource;  // nullptr: the label is empty
  // Set as the label's "picture" property and, upper-cased, as its accessible name.
  const char* name;
};
constexpr Picture kPictures[] = {
    {ResultPicture::kHidden, nullptr, "hidden"},
    {ResultPicture::kBusy, ":/orvik/busy.svg", "busy"},
    {ResultPicture::kOk, ":/orvik/ok.svg", "ok"},
    {ResultPicture::kNg, ":/orvik/ng.svg", "ng"},
};

// Dereferences find_if's result unchecked, so every ResultPicture value must have a row in
// kPictures.
const Picture& PictureOf(ResultPicture picture) {
  return *std::find_if(std::begin(kPictures), std::end(kPictures),
                       [picture](const Picture& row) { return row.picture == picture; });
}

}  // namespace

// Captions start in Chinese, the language used while no session is attached.
ProgrammingPage::ProgrammingPage(QWidget* parent) : QWidget(parent) {
  auto* root = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  // Chinese caption of a control id.
  const auto zh = [](int id) { return texts::ControlTextOf(id).zh; };
  QGroupBox* programming = AddFrame(*left, texts::kProgrammingFrame);
  for (const int id : {controls::kOpenFile, controls::kWriteFlash, controls::kReadFlash, controls::kWriteEeprom,
                       controls::kReadEeprom, controls::kReadConfig})
    AddButton(*programming->layout(), id, zh(id));
  QGroupBox* power = AddFrame(*left, texts::kPowerFrame);
  AddButton(*power->layout(), controls::kPower3V, texts::kPower3V);
  AddButton(*power->layout(), controls::kPower5V, texts::kPower5V);
  AddButton(*power->layout(), controls::kPowerOff, zh(controls::kPowerOff));
  QGroupBox* other = AddFrame(*left, texts::kOtherFrame);
  // These two buttons are keyed by text ids, sharing buttons_ with the control ids.
  AddButton(*other->layout(), texts::kClearMessages, zh(texts::kClearMessages));
  AddButton(*other->layout(), texts::kCreateProductionFile, zh(texts::kCreateProductionFile));
  left->addStretch(1);
  root->addLayout(left);

  auto* middle = new QVBoxLayout;
  QGroupBox* messages_frame = AddFrame(*middle, texts::kMessagesFrame);
  panes_ = new QTabWidget(messages_frame);
  panes_->setObjectName(QStringLiteral("panes"));
  // Every pane's tab stays readable in both languages: the column widens instead.
  panes_->tabBar()->setUsesScrollButtons(false);
  messages_ = new common::gui::MessageList(panes_);
  write_pane_ = new common::gui::HexPane(panes_);
  read_pane_ = new common::gui::HexPane(panes_);
  eeprom_write_ = new EepromTable(panes_);
  eeprom_read_ = new EepromTable(panes_);
  messages_->setObjectName(QStringLiteral("messages"));
  write_pane_->setObjectName(QStringLiteral("writeBuffer"));
  read_pane_->setObjectName(QStringLiteral("readBuffer"));
  eeprom_write_->setObjectName(QStringLiteral("eepromWrite"));
  eeprom_read_->setObjectName(QStringLiteral("eepromRead"));
  // Tabs are added in this order, which ShowTabTexts relies on: entry i of kPaneTabs names tab i.
  QWidget* const panes[] = {messages_, write_pane_, read_pane_, eeprom_write_, eeprom_read_};
  for (QWidget* pane : panes) panes_->addTab(pane, QString());
  // With no session yet, language() gives Chinese.
  ShowTabTexts();
  messages_frame->layout()->addWidget(panes_);
  // Placeholder text until an operation fills the buffer.
  write_pane_->Show(texts::kWritePaneEmpty.zh);
  read_pane_->Show(texts::kReadPaneEmpty.zh);
  progress_ = new common::gui::OperationProgress(this);
  progress_->hide();
  middle->addWidget(progress_);
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("resultPicture"));
  picture_->setFixedSize(kPictureSize);
  picture_->setAlignment(Qt::AlignCenter);
  middle->addWidget(picture_, 0, Qt::AlignHCenter);
  // Also records kHidden as result_ and leaves the label empty.
  ShowResult(ResultPicture::kHidden);
  // Stretch 2 for the middle against 3 for the chip pages; the button column, added with none,
  // keeps its natural width.
  root->addLayout(middle, 2);

  auto* right = new QGroupBox(this);
  right->setObjectName(QStringLiteral("chipPageArea"));
  auto* right_layout = new QVBoxLayout(right);
  chip_pages_ = new QStackedWidget(right);
  right_layout->addWidget(chip_pages_);
  root->addWidget(right, 3);
}

// Frames are kept by id so SetControlText can retitle them like buttons; the layout is made empty
// for the caller to fill through frame->layout().
QGroupBox* ProgrammingPage::AddFrame(QLayout& layout, int id) {
  auto* frame = new QGroupBox(FromUtf8(texts::ControlTextOf(id).zh), this);
  new QVBoxLayout(frame);
  frames_[id] = frame;
  layout.addWidget(frame);
  return frame;
}

QPushButton* ProgrammingPage::AddButton(QLayout& layout, int id, std::string_view text) {
  auto* button = new QPushButton(FromUtf8(text), this);
  // The object name is "button" followed by the control id, so tests and styles find a button by
  // its id.
  button->setObjectName(QStringLiteral("button%1").arg(id));
  // A repeated id would overwrite the map entry, leaving the earlier button unreachable by id.
  buttons_[id] = button;
  layout.addWidget(button);
  return button;
}

void ProgrammingPage::Attach(session::WorkstationSession& session, images::PathChooser& chooser) {
  session_ = &session;
  chooser_ = &chooser;
  ProgrammingOperations& operations = session.programming();
  // at() throws if an id in kOperationButtons has no button, so the table and the constructor's
  // buttons must agree.
  for (const ButtonAction& action : kOperationButtons) {
    connect(buttons_.at(action.id), &QAbstractButton::clicked, this,
            [&operations, run = action.run] { (operations.*run)(); });
  }
  // Through the session, which logs the write for the production line; the
  // operator sees from the start where the records go.
  connect(buttons_.at(controls::kWriteFlash), &QAbstractButton::clicked, this, [this] { session_->OneClickWrite(); });
  if (const auto& log = session.production_log()) {
    // Shown once, at attach time, in the session's language of that moment.
    AppendMessage(std::string(session::texts::kLogShown.Pick(session.language())) + common::files::Utf8Of(log->path()));
  }
  connect(buttons_.at(controls::kOpenFile), &QAbstractButton::clicked, this, [this] {
    session_->programming().OpenFile(*chooser_);
    // A production file may have chosen the chip and moved its page's choices.
    RefreshShownChipPage();
    // Lets the main window move its chip list without selecting the chip again.
    emit chipShown(session_->IC_type());
  });
  connect(buttons_.at(texts::kCreateProductionFile), &QAbstractButton::clicked, this,
          [this] { session_->programming().CreateProductionFile(*chooser_); });
  // Goes straight to the list; the session is not involved.
  connect(buttons_.at(texts::kClearMessages), &QAbstractButton::clicked, messages_, &common::gui::MessageList::Clear);
  for (EepromTable* table : {eeprom_write_, eeprom_read_}) {
    connect(&table->table_model(), &EepromTableModel::cellEdited, this, [this](images::EepromCellEdit edit) {
      // Null after Detach, so an editor committing while the window closes drops its edit.
      if (session_ != nullptr) session_->EditEepromCell(edit);
    });
  }
  // Needs session_, so it runs last, after the pointer is set.
  BuildChipPages();
}

void ProgrammingPage::Detach() { session_ = nullptr; }

void ProgrammingPage::BuildChipPages() {
  // Two slots per family: 2*family for configuration, 2*family+1 for trim; e.g. family 2 uses
  // slots 4 and 5.
  page_widgets_.assign(2 * shell::kChipFamilies, nullptr);
  for (const shell::ChipEntry& chip : shell::ChipCatalogue()) {
    const auto family = static_cast<std::size_t>(chip.family);
    // Several chips share a family; only the first one seen builds that family's two pages.
    if (page_widgets_[2 * family] != nullptr) continue;
    for (const auto kind : {chippages::PageKind::kConfiguration, chippages::PageKind::kTrim}) {
      auto* widget =
          new ChipPageWidget(*session_->pages().Page(chip.IC_type, kind), kind, session_->parameters(), chip_pages_);
      // Each page sits in its own scroll area; the stack holds the scroll areas, not the pages.
      auto* scroll = new QScrollArea(chip_pages_);
      scroll->setWidgetResizable(true);
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setWidget(widget);
      chip_pages_->addWidget(scroll);
      page_widgets_[2 * family + (kind == chippages::PageKind::kTrim ? 1 : 0)] = widget;
    }
  }
}

// Unwraps the current scroll area; null when the stack is empty or shows something else.
ChipPageWidget* ProgrammingPage::shown_chip_page() const {
  const auto* scroll = qobject_cast<QScrollArea*>(chip_pages_->currentWidget());
  return scroll != nullptr ? qobject_cast<ChipPageWidget*>(scroll->widget()) : nullptr;
}

void ProgrammingPage::RefreshShownChipPage() {
  if (ChipPageWidget* page = shown_chip_page()) page->Refresh();
}

common::text::Language ProgrammingPage::language() const {
  // Chinese until a session is attached, and again after Detach.
  return session_ != nullptr ? session_->language() : common::text::Language::kChinese;
}

// A pane's accessible name is its tab's text, the caption beside it.
void ProgrammingPage::ShowTabTexts() {
  for (std::size_t i = 0; i < texts::kPaneTabs.size(); ++i) {
    // Pick chooses the entry's text for the given language.
    const QString text = FromUtf8(texts::kPaneTabs[i].Pick(language()));
    panes_->setTabText(static_cast<int>(i), text);
    panes_->widget(static_cast<int>(i))->setAccessibleName(text);
  }
}

void ProgrammingPage::RetranslateTabs() {
  ShowTabTexts();
  // Returns to the first pane, the messages.
  panes_->setCurrentIndex(0);
  // The MCU01 configuration page follows the language too.
  for (ChipPageWidget* page : page_widgets_) page->Refresh();
}

void ProgrammingPage::AppendMessage(std::string_view line) { messages_->Append(line); }

void ProgrammingPage::ShowFirstDifference(const link::ByteDifference&, std::string_view line) {
  messages_->Append(line);
}

void ProgrammingPage::ShowMessageBox(std::string_view text) {
  // Titled with the program's name text, over this page.
  common::gui::ShowMessageBox(*this, FromUtf8(session::texts::kProgramTitle), text);
}

void ProgrammingPage::ShowProgress(const common::progress::Progress& progress) { progress_->Show(progress); }

// result_ is updated before drawing, so result() reports the last picture even when the label is
// left empty.
void ProgrammingPage::ShowResult(ResultPicture picture) {
  result_ = picture;
  const Picture& shown = PictureOf(picture);
  picture_->setProperty("picture", QString::fromLatin1(shown.name));
  if (shown.resource == nullptr) {
    picture_->clear();
    picture_->setAccessibleName(QString());
    return;
  }
  // Drawn once per scaling: every operation shows two of them.
  QPixmap& drawn = pictures_[picture];
  // Redrawn when missing or when the window's scale changed; e.g. moving to 1.5 scaling redraws at
  // 120x75 pixels, otherwise the cached pixmap is reused.
  if (drawn.isNull() || drawn.devicePixelRatio() != devicePixelRatioF())
    drawn = common::gui::SvgPixmap(QString::fromLatin1(shown.resource), kPictureSize, devicePixelRatioF());
  picture_->setPixmap(drawn);
  // The accessible name is the upper-cased name, e.g. OK or NG.
  picture_->setAccessibleName(QString::fromLatin1(shown.name).toUpper());
}

void ProgrammingPage::EnableControls(std::span<const int> ids, bool enabled) {
  for (const int id : ids) {
    // Controls of the full page that this edition never shows have no widget.
    if (const auto found = buttons_.find(id); found != buttons_.end()) found->second->setEnabled(enabled);
  }
}

void ProgrammingPage::SetControlText(int id, std::string_view text) {
  // An id may name a button, a frame or neither; both maps are checked so one call serves either
  // kind.
  if (const auto found = buttons_.find(id); found != buttons_.end()) found->second->setText(FromUtf8(text));
  if (const auto found = frames_.find(id); found != frames_.end()) found->second->setTitle(FromUtf8(text));
}

// Any pane other than the write buffer goes to the read pane.
void ProgrammingPage::ShowPane(operations::BufferPane pane, std::string text) {
  (pane == operations::BufferPane::kWriteBuffer ? write_pane_ : read_pane_)->Show(text);
}

// Likewise, anything other than kWrite updates the read table.
void ProgrammingPage::ShowEepromTable(operations::EepromTable table, std::span<const std::uint8_t> bytes) {
  (table == operations::EepromTable::kWrite ? eeprom_write_ : eeprom_read_)->table_model().Show(bytes);
}

void ProgrammingPage::SwitchChipPages() {
  // Does nothing for an unknown IC type, or before BuildChipPages has filled the slots.
  const shell::ChipEntry* chip = shell::FindChip(session_->IC_type());
  if (chip == nullptr || page_widgets_.empty()) return;
  const bool trim = session_->programming().trim_mode();
  // e.g. family 1 in trim mode takes slot 3.
  ChipPageWidget* page = page_widgets_[2 * static_cast<std::size_t>(chip->family) + (trim ? 1 : 0)];
  // The page's parent is the scroll area's viewport and its grandparent the scroll area, which is
  // what the stack holds.
  chip_pages_->setCurrentWidget(page->parentWidget()->parentWidget());
  page->Refresh();
  // Tells the window which chip the pages now show.
  emit chipShown(chip->IC_type);
}

void ProgrammingPage::OperationFinished() {
  // A read-back may have moved the choices of the page shown (MCU02).
  RefreshShownChipPage();
  // The refresh comes first, so listeners of operationFinished see the updated page.
  emit operationFinished();
}

}  // namespace workstation::gui
