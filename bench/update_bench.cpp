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

#include "bench/chain_benchmarks.h"
#include "common/wire/bootloader_wire.h"
#include "sim/simulated_adapter.h"
#include "tests/support/peer_transport.h"
#include "updater/core/firmware_updater.h"
#include "updater/core/update_pump.h"
#include "updater/core/update_queue.h"

namespace {

using common::wire::kBlockBytes;
using updater::core::FirmwareUpdater;
using updater::core::OpenedImage;
using updater::core::PumpUpdateEvent;
using updater::core::UpdateQueue;
using updater::core::UpdateView;
using updater::link::UpdateStatus;
using updater::link::UpdateStatusCode;
using enum updater::link::UpdateStatusCode;
using test_support::Via;

constexpr std::uint32_t kImageBytes = 0x10000;
constexpr auto kQuiet = std::chrono::seconds(5);

class QuietView final : public UpdateView {
 public:
  void AppendMessage(std::string_view) override {}
  void ShowMessageBox(std::string_view) override {}
  void EnableButtons(bool, bool) override {}
  void ShowProgress(const common::progress::Progress&) override {}
  void ShowImageDump(std::string) override {}
};

// The updater with a simulated bootloader behind it, in process or served
// over TCP on the loopback interface.
struct Bench {
  static constexpr double kRoundTrips = 1 + 1 + kImageBytes / kBlockBytes + 1;  // connect, erase, writes, finish
  static constexpr const char* kRateName = "exchanges_per_s";

  Bench(Via via, std::uint32_t usb_frame_us) {
    sim::SimOptions options;
    options.mode = sim::SimOptions::Mode::kBootloader;
    options.latency.usb_frame_us = usb_frame_us;
    bootloader = std::make_shared<sim::SimulatedAdapter>(options);
    reach = test_support::ReachPeer(via, bootloader);
    updater = std::make_unique<FirmwareUpdater>(*reach.transport, queue, view);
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
  bool Run() {
    updater->DeviceChanged({common::hid::DeviceEvent::Kind::kArrival, "bench"});
    if (!Until(US_CONNECTED)) return false;
    OpenedImage opened{std::make_unique<common::hex::ImageBuffer>(image), kImageBytes, {}};
    updater->OpenImage(std::move(opened));
    return updater->StartUpdate() && Until(US_DONE);
  }

  std::shared_ptr<sim::SimulatedAdapter> bootloader;
  test_support::PeerTransport reach;
  UpdateQueue queue;
  QuietView view;
  common::hex::ImageBuffer image{};
  std::unique_ptr<FirmwareUpdater> updater;  // last: goes first
};

const bool kRegistered = RegisterChainBenchmarks<Bench>();

}  // namespace
