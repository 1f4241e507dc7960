/*
 * Hands out ranges of a recording's frames as a caller-driven clock advances, carrying the
 * fractional frames in owed_ from one call to the next. Take is the one place the position moves
 * forward, and it pauses play at the end.
 */
#include "workstation/touch/replay.h"

#include <algorithm>
#include <cmath>

namespace workstation::touch {

Replay::Replay(Recording recording, std::string name, double frames_per_second)
    : recording_(std::move(recording)), name_(std::move(name)), frames_per_second_(frames_per_second) {}

void Replay::Play() { playing_ = !at_end(); }

// The first and last entries of kSpeeds: 0.25 and 8.
void Replay::SetSpeed(double speed) { speed_ = std::clamp(speed, std::begin(kSpeeds)[0], std::end(kSpeeds)[-1]); }

FrameRange Replay::Take(std::size_t count) {
  const FrameRange range{position_, position_ + std::min(count, size() - position_)};
  position_ = range.end;
  if (at_end()) {
    playing_ = false;
    owed_ = 0;
  }
  return range;
}

FrameRange Replay::Advance(std::chrono::microseconds elapsed) {
  if (!playing_) return {position_, position_};
  constexpr double kMicrosecondsPerSecond = 1e6;
  // At 100 frames a second and ×1, 15 ms owes 1.5 frames: 1 is handed out and 0.5 is kept.
  owed_ += static_cast<double>(elapsed.count()) * frames_per_second_ * speed_ / kMicrosecondsPerSecond;
  const double whole = std::floor(owed_);
  owed_ -= whole;
  // Capping at size() before the conversion keeps a huge elapsed from overflowing size_t; Take
  // then limits it to the frames left.
  return Take(static_cast<std::size_t>(std::min(whole, static_cast<double>(size()))));
}

FrameRange Replay::Step() {
  playing_ = false;
  owed_ = 0;
  return Take(1);
}

void Replay::Seek(std::size_t position) {
  position_ = std::min(position, size());
  owed_ = 0;
  if (at_end()) playing_ = false;
}

}  // namespace workstation::touch
