#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "workstation/touch/recording.h"

namespace workstation::touch {

// The frames of a range of a recording: [begin, end).
struct FrameRange {
  std::size_t begin = 0;
  std::size_t end = 0;

  [[nodiscard]] bool empty() const { return begin == end; }
  friend bool operator==(const FrameRange&, const FrameRange&) = default;
};

// A saved run played back through the views a live run feeds: it hands
// out the run's records in order, at a pace the caller's clock drives (a
// window's timer, a test's numbers). It reads no clock and never talks to
// an adapter.
class Replay {
 public:
  // Saved runs carry no times: at ×1 they play at this many frames a second.
  static constexpr double kFramesPerSecond = 100;
  static constexpr double kSpeeds[] = {0.25, 0.5, 1, 2, 4, 8};

  // `name`: what the window's caption shows while it plays (the file's name).
  Replay(Recording recording, std::string name, double frames_per_second = kFramesPerSecond);

  // Play does nothing at the end; Seek back first.
  void Play();
  void Pause() { playing_ = false; }
  [[nodiscard]] bool playing() const { return playing_; }
  // Clamped to the slowest and the fastest of kSpeeds.
  void SetSpeed(double speed);
  [[nodiscard]] double speed() const { return speed_; }

  // `elapsed` since the last call while playing: the frames now due, which
  // the views show in order. Reaching the end pauses.
  FrameRange Advance(std::chrono::microseconds elapsed);
  // Pauses and hands out the next frame alone (none at the end).
  FrameRange Step();
  // The next frame due is `position` (clamped to the end): the views show
  // afresh what the records before it leave on them.
  void Seek(std::size_t position);

  [[nodiscard]] std::size_t position() const { return position_; }  // frames handed out
  [[nodiscard]] std::size_t size() const { return recording_.records.size(); }
  [[nodiscard]] bool at_end() const { return position_ == size(); }
  [[nodiscard]] const Recording& recording() const { return recording_; }
  [[nodiscard]] const debugger::RecordList& records() const { return recording_.records; }
  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  FrameRange Take(std::size_t count);

  Recording recording_;
  std::string name_;
  double frames_per_second_;
  std::size_t position_ = 0;
  bool playing_ = false;
  double speed_ = 1;
  double owed_ = 0;  // frames due but not whole yet
};

}  // namespace workstation::touch
