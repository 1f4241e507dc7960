#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// When an answer leaves the simulated device, relative to the host report
// that caused it.
struct Latency {
  // Answers wait for the next multiple of this period (the 1 ms full-speed
  // USB frame); 0 sends them at once.
  std::uint32_t usb_frame_us = 0;
  // A further fixed delay on top.
  std::uint32_t fixed_us = 0;
};

// Faults a test or a demo can ask for. Report numbers count the host's
// reports from 1 since the host connected.
struct Faults {
  std::optional<std::uint32_t> drop_answer_to;    // drop:K      the answer to report K is never sent
  std::uint32_t delay_us = 0;                     // delay:US    every answer waits this much longer
  bool refuse_flash = false;                      // refuse-flash  0x85 answers carry 'V' in R[4]
  std::optional<std::uint32_t> corrupt_read_at;   // corrupt-read:ADDR  that flash byte reads back inverted
  bool power_fail = false;                        // power-fail  power-on answers are not 0xAA
  bool prog_fail = false;                         // prog-fail   the target does not enter programming mode
  bool bad_config = false;                        // bad-config  configuration read-backs carry a bad result
  bool bad_version = false;                       // bad-version the firmware version differs
  std::optional<std::uint32_t> disconnect_after;  // disconnect:K  the device unplugs itself after report K
  bool bad_parity = false;                        // bad-parity  touch frames carry a wrong parity byte

  friend bool operator==(const Faults&, const Faults&) = default;
};

// Parses "drop:3,refuse-flash,delay:500" (names as in the comments above).
// nullopt with `error` set for an unknown name or a bad number.
[[nodiscard]] std::optional<Faults> ParseFaults(std::string_view list, std::string& error);

// The synthetic touch data of each channel: raw values stray up to ±noise
// counts from the baseline (every whole count as likely), and a finger
// moves them by depth counts. The noise of channel i thus spans 2·noise[i]
// from peak to peak, and its true signal-to-noise ratio is
// depth[i] / (2·noise[i]).
struct TouchShape {
  static constexpr int kChannels = 32;  // the most a frame carries

 private:
  static constexpr std::array<int, kChannels> Filled(int value) {
    std::array<int, kChannels> values{};
    values.fill(value);
    return values;
  }

 public:
  static constexpr int kMaxNoise = 500;
  static constexpr int kMaxDepth = 1500;  // with the noise, raw values stay within 0..65535

  std::array<int, kChannels> noise = Filled(3);
  std::array<int, kChannels> depth = Filled(300);

  friend bool operator==(const TouchShape&, const TouchShape&) = default;
};

// Applies "CH=VALUE" (CH a channel 0..31, or "all") to `values`, VALUE a
// whole number from 0 to `max`. False with `error` set for anything else.
bool ParseChannelValue(std::string_view text, int max, std::array<int, TouchShape::kChannels>& values,
                       std::string& error);

struct SimOptions {
  enum class Mode { kAdapter, kBootloader };
  Mode mode = Mode::kAdapter;
  int chip = 0;                             // IC_type of the simulated target chip
  int channels = 16;                        // touch channels the target reports (may exceed 32)
  std::uint32_t frame_interval_us = 10000;  // time between two streamed touch frames
  Latency latency;
  Faults faults;
  TouchShape touch;
};

}  // namespace sim
