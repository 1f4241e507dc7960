#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace workstation::production {

// How a one-click write ended, as the production log names it.
enum class WriteOutcome {
  kSucceeded,
  kFailed,       // refused, a failed check or a verification mismatch
  kTimedOut,     // a transfer gave up waiting for the adapter
  kLost,         // the adapter went away or fell silent before the finish routine ran
  kInterrupted,  // Ctrl-C (or SIGTERM) cut it short
};
// "succeeded", "failed", "timed-out", "lost", "interrupted"
[[nodiscard]] std::string_view OutcomeName(WriteOutcome outcome);

// One one-click write on one adapter.
struct ProductionRecord {
  std::chrono::system_clock::time_point started;
  std::string adapter;  // the device path the link opened (a USB node, tcp:HOST:PORT, sim:N)
  int IC_type = 0;
  std::string chip;                  // the chip list's label
  std::string image;                 // the image's file name, without its folder
  std::uint32_t checksum = 0;        // the image checksum of what was written
  std::vector<std::uint8_t> config;  // the configuration bytes the write sent (none for some chips)
  WriteOutcome outcome = WriteOutcome::kSucceeded;
  std::string failure;  // the line that ended a write that did not succeed
  double elapsed_s = 0;
};

}  // namespace workstation::production
