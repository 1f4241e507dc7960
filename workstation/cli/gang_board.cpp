/*
 * Keeps the per-adapter table that the stations' threads write and the printing thread reads, all
 * behind one mutex. A station thread calls StartRound, then Progress while it works, then Ended.
 * Progress and Ended change the row, queue an event holding a copy of it, and wake the printer.
 * TakeEvents drains that queue in order, and Rows copies the whole table.
 */
#include "workstation/cli/gang_board.h"

namespace workstation::cli {
namespace {

// Progress is an event every tenth of the way: enough to follow, few lines in a log.
constexpr int kProgressStep = 10;

}  // namespace

std::string_view StationStateName(StationState state) {
  // Indexed by the enum's value, so the names follow StationState's order one for one: kReading
  // prints as "verifying" and kPassed as "succeeded".
  constexpr std::string_view kNames[] = {"idle", "writing", "verifying", "succeeded", "failed", "lost", "interrupted"};
  return kNames[static_cast<int>(state)];
}

GangBoard::GangBoard(const std::vector<std::string>& adapters) {
  for (const std::string& adapter : adapters) rows_.push_back({.adapter = adapter});
}

void GangBoard::StartRound(std::size_t station) {
  std::lock_guard lock(mutex_);
  StationRow& row = rows_[station];
  row.state = StationState::kWriting;
  row.percent = 0;
  row.failure.clear();
}

void GangBoard::Progress(std::size_t station, const common::progress::Progress& progress) {
  if (!progress.shown()) return;
  {
    std::lock_guard lock(mutex_);
    StationRow& row = rows_[station];
    const StationState state =
        progress.operation == common::progress::Operation::kRead ? StationState::kReading : StationState::kWriting;
    const int percent = progress.Percent();
    // An event only when the state changes or the percent enters another tenth. From 37 to 42
    // gives one event; from 42 to 48 gives none, though the row still takes 48.
    const bool step = state != row.state || percent / kProgressStep != row.percent / kProgressStep;
    row.state = state;
    row.percent = percent;
    if (!step) return;
    Push(BoardEvent::Kind::kProgress, station);
  }
  changed_.notify_all();
}

void GangBoard::Ended(std::size_t station, StationState state, std::string failure, double elapsed_s,
                      std::uint32_t checksum) {
  {
    std::lock_guard lock(mutex_);
    StationRow& row = rows_[station];
    row.state = state;
    row.failure = std::move(failure);
    row.elapsed_s = elapsed_s;
    row.checksum = checksum;
    // Counts add up over the rounds because StartRound resets neither. Every state other than
    // kPassed counts as a failure.
    if (state == StationState::kPassed) {
      ++row.passes;
      row.percent = 100;
    } else {
      ++row.failures;
    }
    if (state == StationState::kLost) row.ever_lost = true;
    Push(BoardEvent::Kind::kEnded, station);
  }
  changed_.notify_all();
}

void GangBoard::Push(BoardEvent::Kind kind, std::size_t station) { events_.push_back({kind, station, rows_[station]}); }

std::vector<BoardEvent> GangBoard::TakeEvents(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  // Returns at the first queued event or once `wait` passes, so the result may be empty. A wait of
  // zero only takes what is already queued.
  changed_.wait_for(lock, wait, [&] { return !events_.empty(); });
  std::vector<BoardEvent> taken(events_.begin(), events_.end());
  events_.clear();
  return taken;
}

std::vector<StationRow> GangBoard::Rows() const {
  std::lock_guard lock(mutex_);
  return rows_;
}

}  // namespace workstation::cli
