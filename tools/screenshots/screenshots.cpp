// Writes PNGs of the workstation's window on the programming tab, after a
// successful one-click write of the example image, for a few chips and both
// languages: what a reviewer looks at to see nothing is clipped, overlapping
// or missing a glyph.
// Usage: screenshots OUT_DIR [EXAMPLE_HEX]   (QT_SCALE_FACTOR=2 for 200 %)
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "common/files/utf8_path.h"
#include "common/gui/operation_progress.h"
#include "common/gui/run_until.h"
#include "tests/support/temp_dir.h"
#include "tools/screenshots/save_picture.h"
#include "workstation/gui/main_window.h"
#include "workstation/operations/control_ids.h"

namespace {

using workstation::gui::MainWindow;
using workstation::operations::ResultPicture;

// The example image, whatever the Open dialog is asked.
class ExampleChooser final : public workstation::images::PathChooser {
 public:
  explicit ExampleChooser(std::filesystem::path image) : image_(std::move(image)) {}
  std::optional<std::filesystem::path> ChooseFileToOpen(std::string_view) override { return image_; }
  std::optional<std::filesystem::path> ChooseFileToSave(std::string_view, std::string_view) override {
    return std::nullopt;
  }

 private:
  std::filesystem::path image_;
};

struct Shot {
  const char* name;
  int IC_type;
  bool trim_page;  // the trim page, which only trim mode shows
  int pane;        // the pane tab shown: 0 messages … 3 the write-EEPROM table
};
constexpr std::chrono::seconds kCap{30};

constexpr Shot kShots[] = {
    {"zq3101-configuration", 1, false, 0},
    {"mcu02-trim", 10, true, 0},
    {"zq4902bmxx", 13, false, 0},
    {"zq3106-eeprom", 7, false, 3},  // the 2 KiB block in 256 rows
};

// Picks an entry as the keyboard does, so the list's own handling runs.
void Choose(QComboBox& list, int entry) {
  while (list.currentIndex() != entry) {
    QKeyEvent down(QEvent::KeyPress, list.currentIndex() < entry ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&list, &down);
  }
}

bool Take(const Shot& shot, int language, const std::filesystem::path& image, const std::filesystem::path& out) {
  test_support::TempDir settings;
  workstation::session::SessionOptions options;
  options.adapter = "sim";
  options.parameters = settings / "Parameters.ini";
  options.chip = shot.IC_type;
  std::string error;
  auto window = MainWindow::Open(options, error, std::make_unique<ExampleChooser>(image));
  if (!window) return false;
  window->resize(1280, 800);
  window->show();
  auto& page = window->programming_page();
  if (!common::gui::RunUntil([&] { return page.messages().Shows(QStringLiteral("与下位机USB通信建立成功!")); }, kCap))
    return false;
  Choose(*window->findChild<QComboBox*>(QStringLiteral("languages")), language);
  const auto button = [&](int id) { return window->findChild<QPushButton*>(QStringLiteral("button%1").arg(id)); };
  button(workstation::operations::controls::kOpenFile)->click();
  button(workstation::operations::controls::kWriteFlash)->click();
  const auto written = [&] {
    return page.result() == ResultPicture::kOk && button(workstation::operations::controls::kWriteFlash)->isEnabled();
  };
  if (!common::gui::RunUntil(written, kCap)) return false;
  if (shot.trim_page) window->session().programming().ToggleTrimMode();
  window->findChild<QTabWidget*>(QStringLiteral("panes"))->setCurrentIndex(shot.pane);
  // The picture shows the window as it settles: every line in the list, the progress bar gone.
  const auto* progress = window->findChild<common::gui::OperationProgress*>();
  if (!common::gui::RunUntil([&] { return !page.messages().pending() && progress->isHidden(); }, kCap)) return false;
  const auto file =
      out / common::files::PathFromUtf8(std::string(shot.name) + (language == 0 ? "-zh" : "-en") + ".png");
  const bool saved = screenshots::SavePicture(window->grab().toImage(), file);
  window->close();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: screenshots OUT_DIR [EXAMPLE_HEX]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::filesystem::path image = argc > 2 ? argv[2] : ORVIK_EXAMPLE_HEX;
  std::filesystem::create_directories(out);
  bool all = true;
  for (const Shot& shot : kShots) {
    for (const int language : {0, 1}) all = Take(shot, language, image, out) && all;
  }
  return all ? 0 : 1;
}
