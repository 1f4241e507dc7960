#include "updater/core/update_thread.h"

#include <algorithm>
#include <system_error>

#include "updater/core/boot_commands.h"

namespace updater::core {

using common::hid::Report;
using common::wire::kBlockBytes;
using enum link::UpdateStatusCode;

UpdateThread::UpdateThread(link::BootLink& link, link::UpdateEventSink& sink, UpdateTimings timings)
    : link_(link), sink_(sink), timings_(timings) {}

UpdateThread::~UpdateThread() {
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  handed_over_changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool UpdateThread::Start() {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void UpdateThread::Transfer(common::hex::ConstImageSpan image, std::uint32_t total) {
  {
    std::lock_guard lock(mutex_);
    std::copy(image.begin(), image.end(), source_->begin());
    total_ = std::min<std::uint32_t>(total, common::hex::kImageSize);
    handed_over_ = true;
  }
  handed_over_changed_.notify_all();
}

std::optional<int> UpdateThread::exit_code() const {
  const int code = exit_code_;
  return code < 0 ? std::nullopt : std::optional<int>(code);
}

std::optional<std::uint32_t> UpdateThread::AwaitTransfer() {
  std::unique_lock lock(mutex_);
  handed_over_changed_.wait(lock, [this] { return handed_over_ || abandoned_; });
  return handed_over_ ? std::optional<std::uint32_t>(total_) : std::nullopt;
}

// A command the link's send routine drops (closed, or a write still in
// progress) is never answered, so it ends here too.
std::optional<Report> UpdateThread::Exchange(std::chrono::milliseconds limit) {
  link_.ClearResponse();
  link_.Send();
  return link_.TakeResponse(limit);
}

// The exit code is there before the window hears of the end.
void UpdateThread::End(link::UpdateStatusCode code, int exit_code) {
  exit_code_ = exit_code;
  Post(code);
}

void UpdateThread::Run() {
  Report& out = link_.output_report();
  PutErase(out);
  // The erase result byte reaches the window from the reader thread
  // (US_ERASED); whatever it says, the writing goes on.
  if (!Exchange(timings_.erase_wait)) return End(US_TIMEOUT, kExitTimedOut);

  Post(US_START);
  const auto total = AwaitTransfer();
  if (!total) return;  // abandoned: nobody is left to tell

  // Only this thread touches its copy of the image from here on.
  for (std::uint32_t done = 0; done < *total; done += kBlockBytes) {
    PutWrite(out, done, std::span<const std::uint8_t, kBlockBytes>(source_->data() + done, kBlockBytes));
    const Report sent = out;
    const auto echo = Exchange(timings_.answer_wait);
    if (!echo) return End(US_TIMEOUT, kExitTimedOut);
    if (!IsExactEcho(sent, *echo)) {
      PutFinish(out, false);
      if (!Exchange(timings_.answer_wait)) return End(US_TIMEOUT, kExitTimedOut);
      return End(US_FAILED, kExitFailed);
    }
    Post(US_PROGRESS, static_cast<int>(done + kBlockBytes));
  }

  PutFinish(out, true);
  if (!Exchange(timings_.answer_wait)) return End(US_TIMEOUT, kExitTimedOut);
  End(US_DONE, kExitDone);
}

}  // namespace updater::core
