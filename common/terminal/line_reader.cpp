#include "common/terminal/line_reader.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace common::terminal {

struct LineReader::Shared {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Line> lines;
  bool done = false;  // the thread read its last line and touches the stream no more
  std::thread thread;
};

LineReader::LineReader(std::istream& in) : shared_(std::make_shared<Shared>()) {
  shared_->thread = std::thread([shared = shared_, &in] {
    std::string text;
    for (;;) {
      const bool got = static_cast<bool>(std::getline(in, text));
      if (got && !text.empty() && text.back() == '\r') text.pop_back();
      const bool last = !got || IsQuit(text);
      {
        std::lock_guard lock(shared->mutex);
        shared->lines.push_back(got ? Line{text, false} : Line{{}, true});
        shared->done = last;
      }
      shared->arrived.notify_all();
      if (last) return;
    }
  });
}

LineReader::~LineReader() {
  std::lock_guard lock(shared_->mutex);
  if (shared_->done) {
    shared_->thread.join();  // returns at once: the thread has nothing left to do
  } else {
    shared_->thread.detach();
  }
}

std::optional<LineReader::Line> LineReader::Next(std::chrono::milliseconds wait) {
  std::unique_lock lock(shared_->mutex);
  if (!shared_->arrived.wait_for(lock, wait, [&] { return !shared_->lines.empty(); })) return std::nullopt;
  Line line = shared_->lines.front();
  // The end stays for every later call.
  if (!line.end) shared_->lines.pop_front();
  return line;
}

}  // namespace common::terminal
