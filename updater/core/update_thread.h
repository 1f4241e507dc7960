#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "common/hex/image_buffer.h"
#include "updater/core/update_timings.h"
#include "updater/link/boot_link.h"
#include "updater/link/update_events.h"

namespace updater::core {

// One update: erase, the image in 32-byte writes that the bootloader echoes
// back, and the finish command. It reaches the window only through statuses
// on the sink. US_START stands for a sent message: the thread waits until the
// window has handled it by handing over the image (Transfer).
class UpdateThread {
 public:
  // Exit codes: a time-out and a complete image both end with 1.
  static constexpr int kExitTimedOut = 1;
  static constexpr int kExitFailed = 0;
  static constexpr int kExitDone = 1;

  UpdateThread(link::BootLink& link, link::UpdateEventSink& sink, UpdateTimings timings);
  // Gives up a wait for the window's US_START, then joins. A wait for an
  // answer ends with BootLink::StopWaiting, or after its time limit.
  ~UpdateThread();
  UpdateThread(const UpdateThread&) = delete;
  UpdateThread& operator=(const UpdateThread&) = delete;

  // False when the thread could not be created.
  bool Start();

  // The window's part of US_START: the image and its length. The thread
  // writes from its own copy, so the window's buffer is free again at once.
  void Transfer(common::hex::ConstImageSpan image, std::uint32_t total);

  // Set once the thread has posted its last status.
  [[nodiscard]] std::optional<int> exit_code() const;

 private:
  void Run();
  void End(link::UpdateStatusCode code, int exit_code);
  // Clears the response, sends the output report and waits for the answer.
  std::optional<common::hid::Report> Exchange(std::chrono::milliseconds limit);
  // The length handed over; nullopt when the thread was abandoned first.
  std::optional<std::uint32_t> AwaitTransfer();
  void Post(link::UpdateStatusCode code, int argument = 0) { sink_.PostUpdateStatus({code, argument}); }

  link::BootLink& link_;
  link::UpdateEventSink& sink_;
  const UpdateTimings timings_;

  std::mutex mutex_;  // source_, total_, handed_over_, abandoned_
  std::condition_variable handed_over_changed_;
  std::unique_ptr<common::hex::ImageBuffer> source_ = std::make_unique<common::hex::ImageBuffer>();
  std::uint32_t total_ = 0;
  bool handed_over_ = false;
  bool abandoned_ = false;

  std::atomic<int> exit_code_{-1};
  std::thread thread_;  // last: runs on everything above
};

}  // namespace updater::core
