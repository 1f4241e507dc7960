// A 64 KiB firmware update as the updater runs it (connect, erase, 2,048
// writes each echoed back, finish) against the simulated bootloader: the
// time with a bootloader that answers at once, and how much the whole flow
// adds to the time a real bootloader needs when every answer waits for the
// next 1 ms USB frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

#include "bench/usb_frame_floor.h"
#include "common/hid/loopback_transport.h"
#include "common/hid/tcp_report_server.h"
#include "common/hid/tcp_transport.h"
#include "sim/simulated_adapter.h"
#include "updater/core/firmware_updater.h"
#include "updater/core/update_pump.h"
#include "updater/core/update_queue.h"

namespace {

using namespace flashgate;
using namespace protocol;

constexpr std::uint32_t kImageBytes = 0x10000;
constexpr double kRoundTrips = 1 + 1 + kImageBytes / kBlockBytes + 1;  // connect, erase, writes, finish
constexpr auto kQuiet = std::chrono::seconds(5);

enum class Via { kInProcess, kTcp };

class QuietView final : public UpdateView {
 public:
  void AppendMessage(std::string_view) override {}
  void ShowMessageBox(std::string_view) override {}
  void EnableButtons(bool, bool) override {}
  void ShowProgress(bool) override {}
  void SetProgress(int) override {}
  void ShowImageDump(std::string) override {}
};

// The updater with a simulated bootloader behind it, in process or served
// over TCP on the loopback interface.
struct Bench {
  Bench(Via via, std::uint32_t usb_frame_us) {
    sim::SimOptions options;
    options.mode = sim::SimOptions::Mode::kBootloader;
    options.latency.usb_frame_us = usb_frame_us;
    bootloader = std::make_shared<sim::SimulatedAdapter>(options);
    if (via == Via::kInProcess) {
      auto loopback = std::make_unique<common::hid::LoopbackTransport>();
      loopback->Plug("sim:0", bootloader);
      transport = std::move(loopback);
    } else {
      server = std::make_unique<common::hid::TcpReportServer>(*bootloader);
      std::string error;
      server->Listen({"127.0.0.1", 0}, error);
      transport = std::make_unique<common::hid::TcpTransport>(common::hid::TcpAddress{"127.0.0.1", server->port()});
    }
    updater = std::make_unique<FirmwareUpdater>(*transport, queue, view);
    updater->Initialise();
    for (std::uint32_t i = 0; i < kImageBytes; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }

  // Handles statuses until `code` or another status that ends an update.
  bool Until(UpdateStatusCode code) {
    while (const auto event = PumpUpdateEvent(queue, *updater, kQuiet)) {
      const auto* status = std::get_if<UpdateStatus>(&*event);
      if (status == nullptr) continue;
      if (status->code == code) return true;
      if (status->code == US_FAILED || status->code == US_TIMEOUT) return false;
    }
    return false;
  }

  // The bootloader shows up again (the link was closed by the last update's
  // end), the image is opened, and the update runs to its end.
  bool Update() {
    updater->DeviceChanged({common::hid::DeviceEvent::Kind::kArrival, "bench"});
    if (!Until(US_CONNECTED)) return false;
    OpenedImage opened{std::make_unique<common::hex::ImageBuffer>(image), kImageBytes, {}};
    updater->OpenImage(std::move(opened));
    return updater->StartUpdate() && Until(US_DONE);
  }

  std::shared_ptr<sim::SimulatedAdapter> bootloader;
  std::unique_ptr<common::hid::TcpReportServer> server;  // refers to the bootloader
  std::unique_ptr<common::hid::Transport> transport;
  UpdateQueue queue;
  QuietView view;
  common::hex::ImageBuffer image{};
  std::unique_ptr<FirmwareUpdater> updater;  // last: goes first
};

void AnswersAtOnce(benchmark::State& state, Via via) {
  Bench bench(via, 0);
  for (auto _ : state) {
    if (!bench.Update()) state.SkipWithError("the update failed");
  }
  state.counters["exchanges_per_s"] =
      benchmark::Counter(kRoundTrips * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(AnswersAtOnce, in_process, Via::kInProcess)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnswersAtOnce, tcp, Via::kTcp)->UseRealTime()->Unit(benchmark::kMillisecond);

void OverUsbFrames(benchmark::State& state, Via via) {
  Bench bench(via, 1000);
  MeasureAgainstUsbFloor(state, kRoundTrips, [&] { return bench.Update(); });
}
BENCHMARK_CAPTURE(OverUsbFrames, in_process, Via::kInProcess)
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OverUsbFrames, tcp, Via::kTcp)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
