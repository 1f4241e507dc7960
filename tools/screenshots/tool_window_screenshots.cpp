// Writes PNGs of the updater's and the installer's windows, at rest and in
// the middle of their work, for review by eye (clipped text, overlap,
// missing glyphs). The updater runs against the simulated bootloader; the
// installer installs into a scratch Keil folder.
// Usage: tool_window_screenshots OUT_DIR [EXAMPLE_HEX]   (QT_SCALE_FACTOR=2 for 200 %)
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/files/utf8_path.h"
#include "common/gui/message_list.h"
#include "common/gui/operation_progress.h"
#include "common/gui/run_until.h"
#include "installer/core/package_file.h"
#include "installer/gui/parcelor_window.h"
#include "sim/in_process.h"
#include "tests/support/temp_dir.h"
#include "tools/screenshots/save_picture.h"
#include "updater/gui/flashgate_window.h"

namespace {

namespace fs = std::filesystem;
constexpr std::chrono::seconds kCap{30};

bool Save(QWidget& window, const fs::path& out, const char* name) {
  return screenshots::SavePicture(window.grab().toImage(),
                                  out / common::files::PathFromUtf8(std::string(name) + ".png"));
}

QPushButton& Button(QWidget& window, const char* name) {
  return *window.findChild<QPushButton*>(QString::fromLatin1(name));
}

// At rest with the example image loaded (both tabs), then half-way through
// writing it to a bootloader that answers slowly.
bool TakeFlashgate(const fs::path& image, const fs::path& out) {
  sim::SimOptions simulated;
  simulated.mode = sim::SimOptions::Mode::kBootloader;
  simulated.faults.delay_us = 20000;  // slow enough that the update is caught on its way
  updater::gui::FlashgateWindow window(sim::MakeInProcessTransport(simulated),
                                       {[image] { return std::optional<fs::path>(image); }, [] { return true; }});
  window.show();
  auto& messages = window.messages();
  if (!common::gui::RunUntil([&] { return Button(window, "openFile").isEnabled(); }, kCap)) return false;
  Button(window, "openFile").click();
  if (!common::gui::RunUntil([&] { return !messages.pending(); }, kCap)) return false;
  bool saved = Save(window, out, "flashgate-rest");
  auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("panes"));
  tabs->setCurrentIndex(1);
  saved = Save(window, out, "flashgate-image") && saved;
  tabs->setCurrentIndex(0);

  Button(window, "update").click();
  const auto* progress = window.findChild<common::gui::OperationProgress*>();
  if (!common::gui::RunUntil([&] { return progress->isVisible() && progress->value() >= 30 && !messages.pending(); },
                             kCap))
    return false;
  saved = Save(window, out, "flashgate-updating") && saved;
  window.close();
  return saved;
}

void WriteFile(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

// In power-user mode at rest, then after an install into a scratch Keil folder.
bool TakeParcelor(const fs::path& out) {
  const test_support::TempDir dir;
  WriteFile(dir / "src/Custom/Bin51/MPT51.DLL", std::string(300 * 1024, 'D'));
  WriteFile(dir / "src/Custom/Custom.CDB", std::string(200 * 1024, 'C'));
  WriteFile(dir / "parcelor.ini", "[User]\r\nUser=BuildRole7316\r\n");
  // A fixed folder shaped like a Wine Keil installation, so the pictures show a
  // path a user would recognise, and the same one every time they are made.
  const fs::path scratch = fs::temp_directory_path() / "orvik-screenshots";
  const fs::path keil = scratch / "drive_c" / "Keil_v5";
  fs::remove_all(scratch);
  WriteFile(keil / "TOOLS.INI", "[UV2]\r\nORGANIZATION=Orvik\r\n");
  if (!installer::core::PackageFile(dir / "Custom51.mpi").Pack(dir / "src").ok()) return false;
  installer::gui::ParcelorWindow window({dir / "parcelor.ini", dir / "Custom51.mpi", dir / "packed.mpi", keil});
  window.show();
  bool saved = Save(window, out, "parcelor-rest");
  Button(window, "install").click();
  const auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("log"));
  if (!common::gui::RunUntil([&] { return log->toPlainText().contains(QString::fromUtf8("安装成功")); }, kCap)) {
    std::fprintf(stderr, "parcelor: the install did not end: %s\n", log->toPlainText().toStdString().c_str());
    return false;
  }
  const auto* progress = window.findChild<common::gui::OperationProgress*>();
  if (!common::gui::RunUntil([&] { return progress->value() == 100; }, kCap)) {
    std::fprintf(stderr, "parcelor: the progress bar stopped at %d\n", progress->value());
    return false;
  }
  saved = Save(window, out, "parcelor-installed") && saved;
  window.close();
  fs::remove_all(scratch);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tool_window_screenshots OUT_DIR [EXAMPLE_HEX]\n");
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path image = argc > 2 ? argv[2] : ORVIK_EXAMPLE_HEX;
  fs::create_directories(out);
  const bool flashgate = TakeFlashgate(image, out);
  const bool parcelor = TakeParcelor(out);
  return flashgate && parcelor ? 0 : 1;
}
