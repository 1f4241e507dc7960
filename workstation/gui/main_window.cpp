/*
 * Builds the main window's widgets, then opens the session that drives them and connects each
 * control to it. Open constructs the window and calls Start, which makes the session with the link
 * sink, the programming page and an empty debug view, adds the debug tab, attaches the programming
 * page, and wires lists, tabs and buttons to session calls. Device events from the watch are
 * queued onto the window's thread before they reach the session. Shutdown runs once, from
 * closeEvent or the destructor, stopping the watch, then the session, then the sink.
 */
#include "workstation/gui/main_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/gui/svg_picture.h"
#include "common/gui/text.h"
#include "workstation/gui/about_box.h"
#include "workstation/gui/file_dialog_chooser.h"
#include "workstation/shell/chip_catalogue.h"

// The pictures live in a static library, whose resource registration the
// linker would drop unless something calls it.
static void InitResources() { Q_INIT_RESOURCE(orvik); }

namespace workstation::gui {

using common::gui::FromUtf8;

namespace {

namespace texts = session::texts;
using common::text::Language;

// Logo size in device-independent pixels; SvgPixmap is given the screen's ratio to draw it sharp.
constexpr QSize kLogoSize(168, 48);

// A combo box alone in a vertical layout inside the frame, parented to the frame so both go
// together.
QComboBox* AddList(QGroupBox& frame) {
  auto* layout = new QVBoxLayout(&frame);
  auto* list = new QComboBox(&frame);
  layout->addWidget(list);
  return list;
}

}  // namespace

// Only builds widgets; captions, the chip index and every connection wait for Start, since they
// need the session.
MainWindow::MainWindow() {
  InitResources();
  setWindowIcon(common::gui::SvgIcon(QStringLiteral(":/orvik/icon.svg")));
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  BuildTopRow(*central);
  tabs_ = new QTabWidget(central);
  tabs_->setObjectName(QStringLiteral("tabs"));
  programming_ = new ProgrammingPage(tabs_);
  tabs_->addTab(programming_, QString());
  column->addWidget(tabs_, 1);
  // Made hidden at start, shown by its button, hidden again when closed.
  wiring_ = new wiring::WiringWindow(this);
  setCentralWidget(central);

  // Titled in Chinese until ShowWindowTexts picks the session's language.
  help_ = menuBar()->addMenu(FromUtf8(texts::kHelpMenu.zh));
  help_->setObjectName(QStringLiteral("helpMenu"));
  QAction* about = help_->addAction(FromUtf8(texts::kAboutItem));
  // Modal: exec returns only once the box is closed.
  connect(about, &QAction::triggered, this, [this] { AboutBox(this).exec(); });
}

void MainWindow::BuildTopRow(QWidget& central) {
  auto* row = new QHBoxLayout;
  auto* logo = new QLabel(&central);
  logo->setObjectName(QStringLiteral("logo"));
  logo->setPixmap(common::gui::SvgPixmap(QStringLiteral(":/orvik/logo.svg"), kLogoSize, devicePixelRatioF()));
  row->addWidget(logo);

  wiring_button_ = new QPushButton(&central);
  wiring_button_->setObjectName(QStringLiteral("wiring"));
  row->addWidget(wiring_button_, 0, Qt::AlignVCenter);

  communication_frame_ = new QGroupBox(&central);
  auto* communication = new QVBoxLayout(communication_frame_);
  usb_ = new QRadioButton(communication_frame_);
  usb_->setObjectName(QStringLiteral("usb"));
  usb_->setChecked(true);
  communication->addWidget(usb_);
  row->addWidget(communication_frame_);

  chip_frame_ = new QGroupBox(&central);
  chips_ = AddList(*chip_frame_);
  chips_->setObjectName(QStringLiteral("chips"));
  // List rows follow catalogue order; Start and the chipShown handler use an IC type directly as a
  // row, and the activated handler passes the row to SelectChip.
  for (const shell::ChipEntry& chip : shell::ChipCatalogue()) chips_->addItem(FromUtf8(chip.label));
  row->addWidget(chip_frame_);

  language_frame_ = new QGroupBox(&central);
  languages_ = AddList(*language_frame_);
  languages_->setObjectName(QStringLiteral("languages"));
  // The chosen row is cast straight to Language, so this order must match the enum.
  for (const std::string_view entry : texts::kLanguageEntries) languages_->addItem(FromUtf8(entry));
  row->addWidget(language_frame_);
  row->addStretch(1);
  // The cast holds because the constructor gives central a QVBoxLayout before calling; the row
  // lands above the tabs added afterwards.
  static_cast<QVBoxLayout*>(central.layout())->addLayout(row);
}

std::unique_ptr<MainWindow> MainWindow::Open(session::SessionOptions options, std::string& error,
                                             std::unique_ptr<images::PathChooser> chooser) {
  // The constructor is private, hence new rather than make_unique.
  std::unique_ptr<MainWindow> window(new MainWindow());
  window->Start(std::move(options), error, std::move(chooser));
  // Start leaves session_ null when the session cannot open; the half-built window is then
  // destroyed, and its destructor skips Shutdown.
  if (!window->session_) return nullptr;
  return window;
}

void MainWindow::Start(session::SessionOptions options, std::string& error,
                       std::unique_ptr<images::PathChooser> chooser) {
  // The default chooser opens its dialogs over this window.
  chooser_ = chooser ? std::move(chooser) : std::make_unique<FileDialogChooser>(this);
  // The debug page takes the session's debug view over as it is made, so
  // the session starts with one that shows nothing.
  session_ = session::WorkstationSession::Open(std::move(options), {sink_, *programming_, no_debug_view_}, error);
  if (!session_) return;
  debug_ = new debugger::DebugPage(*session_, tabs_);
  tabs_->addTab(debug_, QString());
  programming_->Attach(*session_, *chooser_);
  // Set before the activated connection; setCurrentIndex does not emit activated, so the session
  // is not asked to select the chip again.
  chips_->setCurrentIndex(session_->IC_type());
  ShowWindowTexts();

  connect(chips_, &QComboBox::activated, this, [this](int index) { session_->SelectChip(index); });
  // A production file chooses its chip without the chip list's own handling.
  connect(programming_, &ProgrammingPage::chipShown, this, [this](int IC_type) {
    // Blocks the list's signals while it follows a chip the session already chose.
    const QSignalBlocker blocker(chips_);
    chips_->setCurrentIndex(IC_type);
  });
  connect(languages_, &QComboBox::activated, this, [this](int index) {
    session_->SetLanguage(static_cast<Language>(index));
    ShowWindowTexts();
    // ShowWindowTexts covers only the window's own widgets; the pane tabs and chip pages are
    // retranslated here.
    programming_->RetranslateTabs();
  });
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int index) { session_->SwitchTab(index == 0 ? session::Tab::kProgramming : session::Tab::kDebug); });
  connect(usb_, &QRadioButton::clicked, this, [this] { session_->Discover(); });
  connect(wiring_button_, &QPushButton::clicked, this, [this] {
    wiring_->show();
    wiring_->raise();
    wiring_->activateWindow();
  });

  // The programming page's start: one discovery, then the pages of the chip.
  session_->Discover();
  session_->programming().SwitchChip();
  // Each event is copied into a call queued on this window's thread, so the session handles device
  // changes there whatever thread the watch reports from.
  watch_ = session_->WatchDevices([this](const common::hid::DeviceEvent& event) {
    QMetaObject::invokeMethod(
        this, [this, event] { session_->DeviceChanged(event); }, Qt::QueuedConnection);
  });
}

MainWindow::~MainWindow() {
  // A window that goes without a close (the program told to quit) still saves the chip and stops the adapter.
  if (session_) Shutdown();
  // Detached before the session is freed, so a late EEPROM edit from an open editor finds no
  // session.
  programming_->Detach();
  // Freed here, in the body, before any member destructor runs.
  session_.reset();
}

void MainWindow::ShowWindowTexts() {
  // Captions come from the session in its current language; the Help menu title is picked
  // separately from its own pair of texts.
  const texts::MainWindowTexts shown = session_->window_texts();
  setWindowTitle(FromUtf8(shown.caption));
  language_frame_->setTitle(FromUtf8(shown.language_frame));
  chip_frame_->setTitle(FromUtf8(shown.chip_frame));
  communication_frame_->setTitle(FromUtf8(shown.communication_frame));
  usb_->setText(FromUtf8(shown.usb_button));
  wiring_button_->setText(FromUtf8(shown.wiring_button));
  tabs_->setTabText(0, FromUtf8(shown.programming_tab));
  tabs_->setTabText(1, FromUtf8(shown.debug_tab));
  help_->setTitle(FromUtf8(texts::kHelpMenu.Pick(session_->language())));
  // Lists are named by the frame around them.
  chips_->setAccessibleName(FromUtf8(shown.chip_frame).trimmed());
  languages_->setAccessibleName(FromUtf8(shown.language_frame).trimmed());
}

void MainWindow::Shutdown() {
  // closeEvent and then the destructor both call this; the flag keeps the second call from
  // stopping things twice.
  if (shut_down_) return;
  shut_down_ = true;
  // Stopping the watch first means no new device event is queued for a session that is shutting
  // down.
  watch_.reset();
  session_->Shutdown();
  // A transfer thread still waiting for the page goes on, into a closed link.
  sink_.Close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Shutdown();
  // Always accepted: closing is never refused.
  event->accept();
}

// Link events, delivered by the sink on this thread, go straight to the session.
void MainWindow::OnLinkStatus(const link::LinkStatus& status) { session_->Handle(status); }

void MainWindow::OnDebugStatus(const link::DebugStatus& status) { session_->Handle(status); }

// Message-box requests from the link appear over the programming page.
void MainWindow::OnMessageBox(const std::string& text) { programming_->ShowMessageBox(text); }

}  // namespace workstation::gui
