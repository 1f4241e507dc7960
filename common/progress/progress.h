#pragma once

#include <algorithm>
#include <cstdint>

namespace common::progress {

// What a progress bar stands for; kNone: no operation shows one.
enum class Operation : std::uint8_t { kNone, kWrite, kRead, kPack, kUnpack };

// The one progress event of the three programs: the workstation's operations,
// the updater and the installer each tell their view what runs and how much
// of it is done, and every view (window, command line, test) draws it from
// that. A hidden bar may still carry where it stands, for a window that
// keeps its bar on screen.
struct Progress {
  Operation operation = Operation::kNone;
  std::uint64_t done = 0;
  std::uint64_t total = 0;

  [[nodiscard]] static constexpr Progress Hidden() { return {}; }
  [[nodiscard]] constexpr bool shown() const { return operation != Operation::kNone; }

  // done × 100 ÷ total in whole percent (a sum past the total is a full
  // bar); 0 while there is no total.
  [[nodiscard]] constexpr int Percent() const {
    if (total == 0) return 0;
    return static_cast<int>(std::min(done, total) * 100 / total);
  }

  // The same operation ended: a full bar, also for one that had nothing to move.
  [[nodiscard]] constexpr Progress Completed() const {
    const std::uint64_t whole = std::max<std::uint64_t>(total, 1);
    return {operation, whole, whole};
  }

  friend constexpr bool operator==(const Progress&, const Progress&) = default;
};

}  // namespace common::progress
