/*
 * A Qt dialog that acts as the updater's window: it builds the widgets, implements UpdateView by
 * forwarding each call to them, and owns the transport, the status sink, the FirmwareUpdater and
 * the device watch. Clicks call the updater directly, the sink hands each status to HandleStatus,
 * and device changes are queued onto the window's thread. Closing during an update asks first;
 * Shutdown then tears everything down in a fixed order.
 */
#include "updater/gui/flashgate_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/gui/hex_pane.h"
#include "common/gui/message_box.h"
#include "common/gui/message_list.h"
#include "common/gui/operation_progress.h"
#include "common/gui/svg_picture.h"
#include "common/gui/text.h"
#include "common/hid/transport_choice.h"
#include "sim/in_process.h"
#include "updater/core/update_texts.h"

// The icon lives in a static library, whose resource registration the
// linker would drop unless something calls it.
static void InitResources() { Q_INIT_RESOURCE(flashgate); }

namespace updater::gui {
namespace {

using common::gui::FromUtf8;

// The filter reads as the description, a space, then the pattern in parentheses. A cancelled
// dialog gives an empty name, which becomes nullopt; otherwise the path is built from the name's
// UTF-16 form.
std::optional<std::filesystem::path> ChooseWithDialog(QWidget* parent) {
  const QString filter = FromUtf8(core::texts::kOpenFilterDescription) + QStringLiteral(" (") +
                         FromUtf8(core::texts::kOpenFilterPattern) + ')';
  const QString chosen = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdU16String());
}

// No is the default button, so only an explicit Yes lets the window close during an update.
bool AskWithMessageBox(QWidget* parent) {
  return QMessageBox::question(parent, FromUtf8(core::texts::kCaption), FromUtf8(core::texts::kCloseDuringUpdate),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

std::unique_ptr<FlashgateWindow> FlashgateWindow::Open(const WindowOptions& options, std::string& error) {
  // OpenTransport is given a factory for an in-process simulated bootloader, built with the
  // `count` it supplies. When no transport results, Open returns null and `error` holds what
  // OpenTransport wrote.
  auto transport = common::hid::OpenTransport(
      options.adapter,
      [](int count) {
        sim::SimOptions simulated;
        simulated.mode = sim::SimOptions::Mode::kBootloader;
        return sim::MakeInProcessTransport(simulated, count);
      },
      error);
  if (!transport) return nullptr;
  return std::make_unique<FlashgateWindow>(std::move(transport));
}

FlashgateWindow::FlashgateWindow(std::unique_ptr<common::hid::Transport> transport, WindowQuestions questions,
                                 core::UpdateTimings timings, QWidget* parent)
    : QDialog(parent),
      questions_(std::move(questions)),
      open_button_(new QPushButton(FromUtf8(core::texts::kOpenFileButton), this)),
      update_button_(new QPushButton(FromUtf8(core::texts::kUpdateButton), this)),
      tabs_(new QTabWidget(this)),
      messages_(new common::gui::MessageList(tabs_)),
      dump_(new common::gui::HexPane(tabs_)),
      progress_(new common::gui::OperationProgress(this)),
      transport_(std::move(transport)),
      sink_([this](const link::UpdateStatus& status) { updater_->HandleStatus(status); }) {
  // Only questions the caller left empty get the real dialogs, so a caller can supply its own
  // answers to both.
  if (!questions_.choose_image) questions_.choose_image = [this] { return ChooseWithDialog(this); };
  if (!questions_.confirm_close) questions_.confirm_close = [this] { return AskWithMessageBox(this); };

  InitResources();
  setWindowTitle(FromUtf8(core::texts::kCaption));
  setWindowIcon(common::gui::SvgIcon(QStringLiteral(":/flashgate/icon.svg")));
  // Qt has no system menu to extend; the about entry sits in the window's context menu.
  auto* about = new QAction(FromUtf8(core::texts::kAboutMenu), this);
  connect(about, &QAction::triggered, this, &FlashgateWindow::ShowAbout);
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  open_button_->setObjectName(QStringLiteral("openFile"));
  update_button_->setObjectName(QStringLiteral("update"));
  tabs_->setObjectName(QStringLiteral("panes"));
  tabs_->addTab(messages_, FromUtf8(core::texts::kMessagesTab));
  tabs_->addTab(dump_, FromUtf8(core::texts::kImageTab));
  // Wide enough for a whole line of the dump: its address and 16 bytes.
  tabs_->setMinimumSize(dump_->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('0'))) + 48, 300);
  progress_->hide();

  auto* row = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  left->addWidget(tabs_, 1);
  left->addWidget(progress_);
  row->addLayout(left, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(open_button_);
  buttons->addWidget(update_button_);
  buttons->addStretch(1);
  row->addLayout(buttons);

  connect(open_button_, &QPushButton::clicked, this, &FlashgateWindow::OpenImage);
  connect(update_button_, &QPushButton::clicked, this, [this] { updater_->StartUpdate(); });

  // The window itself is the view, so every widget must exist before Initialise runs. Initialise
  // at once sets the bar and the buttons, and it may add messages and send the connect command.
  updater_ =
      std::make_unique<core::FirmwareUpdater>(*transport_, sink_, static_cast<core::UpdateView&>(*this), timings);
  updater_->Initialise();
  // The watch calls back on its own thread. The queued invocation runs DeviceChanged on the
  // window's thread, and the null check drops events that arrive after Shutdown has released the
  // updater.
  watch_ = transport_->Watch([this](const common::hid::DeviceEvent& event) {
    QMetaObject::invokeMethod(
        this,
        [this, event] {
          if (updater_) updater_->DeviceChanged(event);
        },
        Qt::QueuedConnection);
  });
}

FlashgateWindow::~FlashgateWindow() { Shutdown(); }

// The watch goes first so that no further device event is posted. The sink is closed next, and the
// updater is released last.
void FlashgateWindow::Shutdown() {
  watch_.reset();
  sink_.Close();
  updater_.reset();  // gives up the update's wait and joins its thread
}

// Only an update in progress asks for confirmation. A refusal ignores the event and the window
// stays open; otherwise everything is shut down before the close is accepted.
void FlashgateWindow::closeEvent(QCloseEvent* event) {
  if (updater_ && updater_->state() == core::UpdaterState::kUpdating && !questions_.confirm_close()) {
    event->ignore();
    return;
  }
  Shutdown();
  event->accept();
}

// A cancelled choice reads nothing. The updater itself ignores the path while its open button is
// disabled.
void FlashgateWindow::OpenImage() {
  const auto path = questions_.choose_image();
  if (path) updater_->OpenImage(*path);
}

void FlashgateWindow::ShowAbout() {
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(core::texts::kCaption), FromUtf8(core::texts::kAboutText),
                  QMessageBox::Ok, this);
  box.setIconPixmap(common::gui::SvgPixmap(QStringLiteral(":/flashgate/icon.svg"), QSize(48, 48), devicePixelRatioF()));
  box.exec();
}

void FlashgateWindow::AppendMessage(std::string_view line) { messages_->Append(line); }

void FlashgateWindow::ShowMessageBox(std::string_view text) {
  common::gui::ShowMessageBox(*this, FromUtf8(core::texts::kCaption), text);
}

void FlashgateWindow::EnableButtons(bool open_file, bool update) {
  open_button_->setEnabled(open_file);
  update_button_->setEnabled(update);
}

void FlashgateWindow::ShowProgress(const common::progress::Progress& progress) { progress_->Show(progress); }

void FlashgateWindow::ShowImageDump(std::string text) { dump_->Show(text); }

}  // namespace updater::gui
