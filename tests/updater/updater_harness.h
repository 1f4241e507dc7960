#pragma once

// The updater against the simulated bootloader, driven the way the command
// line drives it: statuses and device changes wait in a queue and one thread
// (the test's) hands them to the updater in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/hid/loopback_transport.h"
#include "sim/simulated_adapter.h"
#include "tests/support/tapped_simulator.h"
#include "tests/support/temp_dir.h"
#include "updater/core/firmware_updater.h"
#include "updater/core/update_pump.h"
#include "updater/core/update_queue.h"
#include "updater/core/update_view.h"

namespace updater::testing {

using common::hid::Report;
using namespace std::chrono_literals;

// Everything the updater did to its window.
class RecordingView final : public core::UpdateView {
 public:
  std::vector<std::string> messages;
  std::vector<std::string> boxes;
  bool open_enabled = false;
  bool update_enabled = false;
  std::vector<common::progress::Progress> progress;  // every state the bar was put in
  std::string dump;

  void AppendMessage(std::string_view line) override { messages.emplace_back(line); }
  void ShowMessageBox(std::string_view text) override { boxes.emplace_back(text); }
  void EnableButtons(bool open_file, bool update) override {
    open_enabled = open_file;
    update_enabled = update;
  }
  void ShowProgress(const common::progress::Progress& bar) override { progress.push_back(bar); }
  void ShowImageDump(std::string text) override { dump = std::move(text); }

  [[nodiscard]] bool progress_shown() const { return !progress.empty() && progress.back().shown(); }
  [[nodiscard]] bool Shows(std::string_view line) const {
    return std::find(messages.begin(), messages.end(), line) != messages.end();
  }
  // The lines from the first `line` on (none when it never came).
  [[nodiscard]] std::vector<std::string> From(std::string_view line) const {
    return {std::find(messages.begin(), messages.end(), line), messages.end()};
  }
};

// The simulated bootloader behind a tap (test_support::TappedSimulator).
class TappedBootloader final : public test_support::TappedSimulator {
 public:
  explicit TappedBootloader(sim::SimOptions options = {}) : TappedSimulator(Boot(options)) {}

  [[nodiscard]] std::vector<std::uint8_t> Image() const { return sim().BootloaderImage(); }

 private:
  static sim::SimOptions Boot(sim::SimOptions options) {
    options.mode = sim::SimOptions::Mode::kBootloader;
    return options;
  }
};

// Image bytes that are never 0xFF, so no trim shortens them.
inline std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
  return bytes;
}

// The updater, its queue and a recording window, and a device watch that
// posts to the queue; Start plugs a tapped simulated bootloader in as "boot".
class UpdaterTest : public ::testing::Test {
 protected:
  // A quarter second per answer: a loaded machine must not turn a slow
  // answer into a time-out, and the tests of time-outs wait it only once.
  static constexpr core::UpdateTimings kTimings{250ms, 250ms};
  static constexpr auto kSafetyCap = 20s;  // only a broken flow ever reaches it

  // The window's start with the bootloader present: discovery and the
  // connect answer (and the bootloader's arrival, which changes nothing).
  void Start(const sim::SimOptions& options = {}) {
    bootloader_ = std::make_shared<TappedBootloader>(options);
    transport_.Plug("boot", bootloader_);
    updater_.Initialise();
    bool connected = false, arrived = false;
    ASSERT_TRUE(RunUntil([&](const core::UpdateQueue::Event& event) {
      connected = connected || IsStatus(event, link::US_CONNECTED);
      arrived = arrived || IsDevice(event, common::hid::DeviceEvent::Kind::kArrival, "boot");
      return connected && arrived;
    }));
  }

  static bool IsStatus(const core::UpdateQueue::Event& event, link::UpdateStatusCode code) {
    const auto* status = std::get_if<link::UpdateStatus>(&event);
    return status != nullptr && status->code == code;
  }
  static bool IsDevice(const core::UpdateQueue::Event& event, common::hid::DeviceEvent::Kind kind,
                       std::string_view path) {
    const auto* change = std::get_if<common::hid::DeviceEvent>(&event);
    return change != nullptr && change->kind == kind && change->path == path;
  }

  // Handles events until `done` holds after one; false when none came.
  bool RunUntil(const std::function<bool(const core::UpdateQueue::Event&)>& done) {
    while (const auto event = core::PumpUpdateEvent(queue_, updater_, kSafetyCap)) {
      if (done(*event)) return true;
    }
    return false;
  }
  bool RunUntil(link::UpdateStatusCode code) {
    return RunUntil([code](const core::UpdateQueue::Event& event) { return IsStatus(event, code); });
  }
  bool RunUntilDevice(common::hid::DeviceEvent::Kind kind, std::string_view path) {
    return RunUntil([&](const core::UpdateQueue::Event& event) { return IsDevice(event, kind, path); });
  }
  // Handles events until one of the statuses that end an update; its code.
  std::optional<link::UpdateStatusCode> RunUpdate() {
    std::optional<link::UpdateStatusCode> end;
    RunUntil([&end](const core::UpdateQueue::Event& event) {
      for (const auto code : {link::US_DONE, link::US_FAILED, link::US_TIMEOUT}) {
        if (IsStatus(event, code)) end = code;
      }
      return end.has_value();
    });
    return end;
  }
  bool Open(std::string_view name, std::string_view bytes) { return updater_.OpenImage(dir_.Write(name, bytes)); }

  // The bootloader's 64 KiB as a file of `bytes` would leave it.
  static std::vector<std::uint8_t> Flashed(std::string_view bytes) {
    std::vector<std::uint8_t> image(0x10000, 0xFF);
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return image;
  }

  test_support::TempDir dir_;
  common::hid::LoopbackTransport transport_;
  std::shared_ptr<TappedBootloader> bootloader_;
  core::UpdateQueue queue_;
  RecordingView view_;
  core::FirmwareUpdater updater_{transport_, queue_, view_, kTimings};
  std::unique_ptr<common::hid::DeviceWatch> watch_ =
      transport_.Watch([this](const common::hid::DeviceEvent& event) { queue_.PostDeviceEvent(event); });
};

}  // namespace updater::testing
