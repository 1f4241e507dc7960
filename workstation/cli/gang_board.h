#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/progress/progress.h"
#include "workstation/production/production_record.h"

namespace workstation::cli {

// Where one adapter of a production line stands in the round that runs.
enum class StationState { kIdle, kWriting, kReading, kPassed, kFailed, kLost, kInterrupted };
[[nodiscard]] std::string_view StationStateName(StationState state);

// One adapter's line of the table.
struct StationRow {
  std::string adapter{};
  StationState state = StationState::kIdle;
  int percent = 0;
  int passes = 0;
  int failures = 0;  // rounds that failed, lost their adapter or were cut short
  bool ever_lost = false;
  std::string failure{};  // why the last round did not succeed
  double elapsed_s = 0;   // of the last round's write
  std::uint32_t checksum = 0;
};

// What changed: a station's progress went on a step, or its round ended.
struct BoardEvent {
  enum class Kind { kProgress, kEnded };
  Kind kind;
  std::size_t station;
  StationRow row;  // as it stood then
};

// The table the stations' threads fill and the printing thread reads: every
// change is kept as an event, in order, for the printer to take.
class GangBoard {
 public:
  explicit GangBoard(const std::vector<std::string>& adapters);

  // On a station's thread.
  void StartRound(std::size_t station);
  void Progress(std::size_t station, const common::progress::Progress& progress);
  void Ended(std::size_t station, StationState state, std::string failure, double elapsed_s, std::uint32_t checksum);

  // On the printing thread: the events since the last call, once there is
  // one or `wait` passed.
  [[nodiscard]] std::vector<BoardEvent> TakeEvents(std::chrono::milliseconds wait);
  [[nodiscard]] std::vector<StationRow> Rows() const;

 private:
  void Push(BoardEvent::Kind kind, std::size_t station);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<StationRow> rows_;
  std::deque<BoardEvent> events_;
};

}  // namespace workstation::cli
