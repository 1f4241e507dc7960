// Any bytes from a TCP client, cut into reports as the report server cuts
// them, handed to the simulated adapter (or its bootloader) that adapter-sim
// serves: nothing may crash, and the adapter lets go when the client leaves.
// As in adapter-sim, the chips outlive the clients, so one client's writes
// meet the next one's reads.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "common/hid/report.h"
#include "sim/simulated_adapter.h"
#include "sim/target_chip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr int kChips = sim::kChipTypes;
  static std::array<std::unique_ptr<sim::SimulatedAdapter>, 2 * kChips> adapters;
  const int chip = data[0] % kChips;
  const bool bootloader = (data[0] & 0x80) != 0;
  auto& held = adapters[static_cast<std::size_t>(chip + (bootloader ? kChips : 0))];
  if (!held) {
    sim::SimOptions options;
    options.chip = chip;
    options.mode = bootloader ? sim::SimOptions::Mode::kBootloader : sim::SimOptions::Mode::kAdapter;
    options.frame_interval_us = 100;
    held = std::make_unique<sim::SimulatedAdapter>(options);
  }
  sim::SimulatedAdapter& adapter = *held;
  ++data;
  --size;

  adapter.Connect({[](const common::hid::Report&) {}, [] {}});
  // A cut-off last report never reaches the peer: the server waits for whole ones.
  for (std::size_t at = 0; at + common::hid::kReportSize <= size; at += common::hid::kReportSize) {
    common::hid::Report report;
    std::memcpy(report.data(), data + at, report.size());
    adapter.FromHost(report);
  }
  adapter.Disconnect();
  return 0;
}
