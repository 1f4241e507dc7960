#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/hid/report_peer.h"
#include "sim/sim_options.h"

namespace sim {

// The adapter (or its bootloader) with a target chip behind it, as a report
// peer: every host report is answered the way the real adapter answers it,
// after the configured latency, with the configured faults. Touch frames are
// streamed from its own thread while a debug run streams.
class SimulatedAdapter final : public common::hid::ReportPeer {
 public:
  explicit SimulatedAdapter(SimOptions options);
  ~SimulatedAdapter() override;

  common::hid::DeviceInfo Identity() const override;
  void Connect(Host host) override;
  void FromHost(const common::hid::Report& report) override;
  void Disconnect() override;

  // Snapshots for tests and benchmarks; safe from any thread.
  [[nodiscard]] std::vector<std::uint8_t> Flash() const;            // the target's 64 KiB flash
  [[nodiscard]] std::vector<std::uint8_t> Eeprom() const;           // the target's 32 KiB EEPROM
  [[nodiscard]] std::vector<std::uint8_t> ConfigWords() const;      // the target's configuration words 0..30
  [[nodiscard]] std::vector<std::uint8_t> BootloaderImage() const;  // 64 KiB the bootloader received
  [[nodiscard]] std::uint32_t HostReports() const;                  // host reports seen since Connect

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
