/*
 * Builds the installer dialog and runs its install and pack operations off the GUI thread. The
 * buttons call StartInstall or StartPack, which copy what they need from the widgets and the
 * profile into a closure for Run. Run starts one thread per operation, after joining threads that
 * have already finished. The core installer reports back through the InstallerView overrides from
 * those threads, and Post queues each report to the window's thread. The destructor sets closing_,
 * so no further reports are queued, then joins every thread.
 */
#include "installer/gui/parcelor_window.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "common/files/settings_directory.h"
#include "common/gui/message_box.h"
#include "common/gui/operation_progress.h"
#include "common/gui/svg_picture.h"
#include "common/gui/text.h"
#include "common/ini/private_profile.h"
#include "installer/core/access_code.h"
#include "installer/core/installer_texts.h"
#include "installer/core/keil_directory.h"
#include "installer/core/program_profile.h"

// The icon lives in a static library, whose resource registration the
// linker would drop unless something calls it.
static void InitResources() { Q_INIT_RESOURCE(parcelor); }

namespace installer::gui {
namespace {

using common::gui::FromUtf8;
namespace fs = std::filesystem;

// Both conversions go through UTF-16, which QString holds, so non-ASCII folder names keep their
// characters.
fs::path PathOf(const QString& text) { return fs::path(text.toStdU16String()); }
QString TextOf(const fs::path& path) { return QString::fromStdU16String(path.u16string()); }

// Only a folder named with a separator past its first character (not a bare
// drive or name) is worth opening the picker in.
std::optional<fs::path> Preselected(const QString& keil) {
  // The search starts at index 1. "C:", "Keil" and "/" give nullopt, so the picker starts where
  // the platform chooses. "C:\Keil" has '\' at index 2 and is used.
  if (keil.indexOf(QLatin1Char('\\'), 1) < 0 && keil.indexOf(QLatin1Char('/'), 1) < 0) return std::nullopt;
  return PathOf(keil);
}

std::optional<fs::path> ChooseWithDialog(QWidget* parent, const QString& title,
                                         const std::optional<fs::path>& preselected) {
  // A window title holds one line: the example goes on the same line.
  const QString chosen = QFileDialog::getExistingDirectory(
      parent, title.simplified(), preselected ? TextOf(*preselected) : QString(), QFileDialog::ShowDirsOnly);
  // Cancelling yields an empty string, reported as nullopt so ChooseKeil leaves the field
  // unchanged.
  if (chosen.isEmpty()) return std::nullopt;
  return PathOf(chosen);
}

}  // namespace

WindowFiles WindowFiles::ForThisProgram() {
  // An installed parcelor keeps its profile and packs with the user's files: nobody writes under /usr.
  const fs::path executable = common::files::ExecutableDirectory();
  // When InstalledDataDirectory yields a value for the executable's folder, the profile and the
  // packed output go under the settings directory. Otherwise they go beside the executable.
  const fs::path own =
      common::files::InstalledDataDirectory(executable) ? common::files::SettingsDirectory() : executable;
  const fs::path home = PathOf(QDir::homePath());
  // The Wine prefix passed to DefaultKeilDirectory comes from WINEPREFIX when set, else ~/.wine.
  const fs::path wine_prefix =
      qEnvironmentVariableIsSet("WINEPREFIX") ? PathOf(qEnvironmentVariable("WINEPREFIX")) : home / ".wine";
  // The braced values follow WindowFiles' field order: profile, package, packed, keil.
  return {core::ProgramProfilePath(own / "parcelor"), common::files::ProgramDataDirectory() / core::kPackageName,
          own / core::kPackageName, core::DefaultKeilDirectory(wine_prefix, home)};
}

// Members are built in the header's declaration order, so files_ exists before keil_ reads
// files_.keil. That is why keil_ uses files_ and not the moved-from `files`.
ParcelorWindow::ParcelorWindow(WindowFiles files, FolderChooser choose_folder, QWidget* parent)
    : QDialog(parent),
      files_(std::move(files)),
      choose_folder_(std::move(choose_folder)),
      log_(new QPlainTextEdit(this)),
      progress_(new common::gui::OperationProgress(this)),
      keil_(new QLineEdit(TextOf(files_.keil), this)),
      browse_(new QPushButton(FromUtf8(core::texts::kBrowseButton), this)),
      install_(new QPushButton(FromUtf8(core::texts::kInstallButton), this)),
      pack_(new QPushButton(FromUtf8(core::texts::kPackButton), this)),
      installer_(*this) {
  InitResources();
  // When the caller passes no chooser, the real directory dialog is used.
  if (!choose_folder_) {
    choose_folder_ = [this](const QString& title, const std::optional<fs::path>& preselected) {
      return ChooseWithDialog(this, title, preselected);
    };
  }
  setWindowTitle(FromUtf8(core::texts::kCaption));
  setWindowIcon(common::gui::SvgIcon(QStringLiteral(":/parcelor/icon.svg")));
  // Qt has no system menu to extend; the about entry sits in the window's context menu.
  auto* about = new QAction(FromUtf8(core::texts::kAboutMenu), this);
  connect(about, &QAction::triggered, this, &ParcelorWindow::ShowAbout);
  addAction(about);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  log_->setObjectName(QStringLiteral("log"));
  log_->setReadOnly(true);
  log_->setMinimumSize(420, 220);
  keil_->setObjectName(QStringLiteral("keil"));
  browse_->setObjectName(QStringLiteral("browse"));
  install_->setObjectName(QStringLiteral("install"));
  pack_->setObjectName(QStringLiteral("pack"));
  browse_->setFixedWidth(browse_->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 24);

  auto* grid = new QGridLayout(this);
  grid->addWidget(log_, 0, 0, 1, 2);
  grid->addWidget(progress_, 1, 0, 1, 2);
  grid->addWidget(new QLabel(FromUtf8(core::texts::kKeilLabel), this), 2, 0, 1, 2);
  grid->addWidget(keil_, 3, 0);
  grid->addWidget(browse_, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pack_);
  buttons->addStretch(1);
  buttons->addWidget(install_);
  grid->addLayout(buttons, 4, 0, 1, 2);

  const common::ini::PrivateProfile profile(files_.profile);
  // The pack button's visibility is decided once, here. A later change to the profile shows only
  // in a new window.
  pack_->setVisible(core::IsPowerUser(profile, core::BuiltAccessCode()));

  connect(browse_, &QPushButton::clicked, this, &ParcelorWindow::ChooseKeil);
  connect(install_, &QPushButton::clicked, this, &ParcelorWindow::StartInstall);
  connect(pack_, &QPushButton::clicked, this, &ParcelorWindow::StartPack);
}

ParcelorWindow::~ParcelorWindow() {
  // closing_ is set first, so reports from threads still running are dropped instead of queued to
  // a window being destroyed. The joins then block until every operation returns.
  closing_ = true;
  for (Worker& worker : workers_) worker.thread.join();
}

void ParcelorWindow::Post(std::function<void()> deliver) {
  if (closing_) return;
  QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
}

void ParcelorWindow::AppendLog(std::string_view line) {
  // The text is converted on the calling thread because the string_view may not outlive this call.
  Post([this, text = FromUtf8(line)] { log_->appendPlainText(text); });
}

void ParcelorWindow::ShowMessageBox(std::string_view text) {
  // The text is copied for the same reason: the view may dangle before the queued call runs.
  Post([this, text = std::string(text)] { common::gui::ShowMessageBox(*this, FromUtf8(core::texts::kCaption), text); });
}

void ParcelorWindow::ShowProgress(const common::progress::Progress& progress) {
  // The progress is captured by value, so the worker may change its own copy afterwards.
  Post([this, progress] { progress_->Show(progress); });
}

void ParcelorWindow::ChooseKeil() {
  const QString keil = keil_->text();
  if (const auto chosen = choose_folder_(FromUtf8(core::texts::kBrowseTitle), Preselected(keil))) {
    keil_->setText(TextOf(*chosen));
  }
}

// The profile is read at each start, as the Keil directory is: both may
// have changed since the window opened.
void ParcelorWindow::StartInstall() {
  // The Keil path and the vendor are read here on the GUI thread and copied into the request, so
  // the worker never touches a widget.
  const core::InstallRequest request{PathOf(keil_->text()), files_.package,
                                     core::ReadVendor(common::ini::PrivateProfile(files_.profile))};
  Run([this, request] { installer_.Install(request); });
}

void ParcelorWindow::StartPack() {
  const fs::path source = PathOf(keil_->text());
  // `source` is copied into the closure. files_ is const, so reading files_.packed from the worker
  // races with nothing.
  Run([this, source] { installer_.Pack(source, files_.packed); });
}

void ParcelorWindow::Run(std::function<void()> operation) {
  // Finished threads are joined and dropped here, so their join returns at once. Running ones stay
  // listed until a later Run or the destructor.
  workers_.remove_if([](Worker& worker) {
    if (!*worker.ended) return false;
    worker.thread.join();
    return true;
  });
  // The flag is shared between the thread and its list entry. It is set only after the operation
  // returns.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  workers_.push_back({std::thread([operation = std::move(operation), ended] {
                        operation();
                        *ended = true;
                      }),
                      ended});
}

void ParcelorWindow::ShowAbout() {
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(core::texts::kCaption), FromUtf8(core::texts::kAboutText),
                  QMessageBox::Ok, this);
  // The icon is drawn at 48 by 48 scaled by the screen's pixel ratio, so it stays sharp on dense
  // displays.
  box.setIconPixmap(common::gui::SvgPixmap(QStringLiteral(":/parcelor/icon.svg"), QSize(48, 48), devicePixelRatioF()));
  box.exec();
}

}  // namespace installer::gui
