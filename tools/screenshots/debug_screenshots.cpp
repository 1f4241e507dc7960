// Renders the debug tab while the simulated adapter streams (16 and 32
// channels), its data table, the wiring window and every wiring picture to
// PNG files, for review by eye and for the user guide.
#include <CLI/CLI.hpp>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>

#include "common/files/utf8_path.h"
#include "tests/workstation/gui/support/debug_page_rig.h"
#include "tools/screenshots/save_picture.h"
#include "workstation/gui/wiring/wiring_picture_painter.h"
#include "workstation/gui/wiring/wiring_window.h"
#include "workstation/wiring/wiring_layout.h"
#include "workstation/wiring/wiring_table.h"

namespace {

namespace fs = std::filesystem;
using common::files::PathFromUtf8;

// Enough frames for the curves to cross the graphs.
constexpr std::size_t kFramesShown = 400;

// A ZQ3105 sends at most 24 channels' key flags; the ZQ4905 all 32.
bool DebugPage(int IC_type, int channels, const fs::path& out) {
  gui_test::DebugPageRig rig({.IC_type = IC_type, .channels = channels, .frame_interval_us = 1000});
  rig.page->resize(1400, 820);
  const bool streamed = rig.Connect() && rig.Stream(kFramesShown);
  rig.Hold();  // so that even a slow painter (Wine's) catches up with the stream
  if (!streamed || !rig.Rendered()) {
    const auto& controls = rig.debug().controls();
    std::fprintf(stderr, "the simulated run of %d channels did not stream %zu frames: %zu recorded, %d channels, %s\n",
                 channels, kFramesShown, rig.debug().records().size(), controls.channels,
                 std::string(controls.status_text).c_str());
    return false;
  }
  const std::string name = "debug_page_" + std::to_string(channels) + "ch";
  bool saved = screenshots::SavePicture(rig.page->grab().toImage(), out / PathFromUtf8(name + ".png"));
  if (channels == 16) {
    rig.page->findChild<QTabBar*>()->setCurrentIndex(1);
    saved =
        rig.Rendered() && screenshots::SavePicture(rig.page->grab().toImage(), out / "debug_data_table.png") && saved;
  }
  rig.Click("pause");
  return saved;
}

bool Wiring(const fs::path& out) {
  workstation::gui::wiring::WiringWindow window;
  window.show();
  QTreeWidget* tree = window.tree();
  tree->expandAll();
  tree->setCurrentItem(tree->findItems(QStringLiteral("4905调试"), Qt::MatchExactly | Qt::MatchRecursive).front());
  bool saved = screenshots::SavePicture(window.grab().toImage(), out / "wiring_window.png");
  std::vector<int> pictures{workstation::wiring::kBrandPicture};
  for (const auto& picture : workstation::wiring::WiringPictures()) pictures.push_back(picture.id);
  for (const int id : pictures) {
    QImage image(workstation::wiring::kPictureWidth, workstation::wiring::kPictureHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    workstation::gui::wiring::PaintWiringPicture(painter, id);
    painter.end();
    saved = screenshots::SavePicture(image, out / PathFromUtf8("wiring_" + std::to_string(id) + ".png")) && saved;
  }
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt takes its own arguments (-platform) out of argv before the options are read.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  CLI::App app{"Renders the debug tab and the wiring window to PNG files", "debug_screenshots"};
  std::string out = "docs/screenshots";
  app.add_option("--out", out, "folder for the PNG files")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  const fs::path folder = PathFromUtf8(out);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }
  bool saved = DebugPage(5, 16, folder);
  saved = DebugPage(10, 32, folder) && saved;
  saved = Wiring(folder) && saved;
  return saved ? 0 : 1;
}
