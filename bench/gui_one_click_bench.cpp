// The one-click write through the window against the same write through the
// command line's session, both on a simulated ZQ4905 whose answers wait for
// the next 1 ms USB frame, as a real full-speed adapter's do: the example
// image and a full 63 KiB one. The window must take no longer: its events go
// through Qt's queue, the command line's through its own.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/gui/run_until.h"
#include "tests/support/temp_dir.h"
#include "workstation/cli/command_session.h"
#include "workstation/gui/main_window.h"
#include "workstation/operations/control_ids.h"

namespace {

constexpr int kChip = 10;  // ZQ4905/ZQ4805: 63 KiB of flash
constexpr std::uint32_t kUsbFrameUs = 1000;
constexpr std::chrono::seconds kCap{60};

// 0: the example image; 1: a 63 KiB raw image.
std::filesystem::path Image(const test_support::TempDir& dir, std::int64_t which) {
  if (which == 0) return ORVIK_EXAMPLE_HEX;
  std::string bytes(0xFC00, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  return dir.Write("full.bin", bytes);
}

class NoChooser final : public workstation::images::PathChooser {
 public:
  std::optional<std::filesystem::path> ChooseFileToOpen(std::string_view) override { return std::nullopt; }
  std::optional<std::filesystem::path> ChooseFileToSave(std::string_view, std::string_view) override {
    return std::nullopt;
  }
};

void BM_OneClickWrite_Window(benchmark::State& state) {
  test_support::TempDir dir;
  workstation::session::SessionOptions options;
  options.adapter = "sim";
  options.parameters = dir / "Parameters.ini";
  options.chip = kChip;
  options.simulator.latency.usb_frame_us = kUsbFrameUs;
  std::string error;
  auto window = workstation::gui::MainWindow::Open(options, error, std::make_unique<NoChooser>());
  window->show();
  auto& page = window->programming_page();
  if (!common::gui::RunUntil([&] { return page.messages().Shows(QStringLiteral("与下位机USB通信建立成功!")); }, kCap)) {
    return state.SkipWithError("no adapter");
  }
  window->session().programming().OpenFile(Image(dir, state.range(0)));
  auto* button = window->findChild<QAbstractButton*>(
      QStringLiteral("button%1").arg(workstation::operations::controls::kWriteFlash));
  for (auto _ : state) {
    // The write ends where the window's finish routine tells the page so.
    QEventLoop loop;
    QObject::connect(&page, &workstation::gui::ProgrammingPage::operationFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kCap, &loop, [&] { loop.exit(1); });
    button->click();
    if (loop.exec() != 0) return state.SkipWithError("the write did not end");
    if (page.result() != workstation::operations::ResultPicture::kOk) return state.SkipWithError("the write failed");
  }
  window->close();
}

void BM_OneClickWrite_CommandLine(benchmark::State& state) {
  test_support::TempDir dir;
  workstation::cli::GlobalOptions global;
  global.adapter = "sim";
  global.settings = dir.path();
  std::ostringstream out;
  std::ostringstream err;
  const workstation::cli::CommandContext context{global, out, err};
  workstation::cli::SessionRequest request;
  request.simulator_latency.usb_frame_us = kUsbFrameUs;
  std::string error;
  auto session = workstation::cli::CommandSession::Open(context, kChip, error, request);
  if (session->Connect()) return state.SkipWithError("no adapter");
  session->operations().OpenFile(Image(dir, state.range(0)));
  // The same end as the window's: the finish routine ran.
  const auto finished = [&](const workstation::link::LinkStatus&) { return session->view().finished(); };
  for (auto _ : state) {
    if (session->Run([&] { session->operations().OneClickWrite(); }, finished) != 0)
      return state.SkipWithError("the write failed");
  }
}

BENCHMARK(BM_OneClickWrite_Window)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_OneClickWrite_CommandLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
