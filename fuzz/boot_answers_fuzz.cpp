// Any answers from a bootloader, one for each report the updater sends,
// until they run out: the update ends, and says so exactly once.
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "common/hid/loopback_transport.h"
#include "common/wire/bootloader_wire.h"
#include "tests/support/scripted_peer.h"
#include "updater/core/boot_commands.h"
#include "updater/core/update_thread.h"

namespace {

using common::hid::Report;
using updater::link::UpdateStatus;

class Window final : public updater::link::UpdateEventSink {
 public:
  Window(updater::core::UpdateThread*& thread, std::uint32_t total) : thread_(thread), total_(total) {}
  void PostUpdateStatus(const UpdateStatus& status) override {
    if (status.code == updater::link::US_START) thread_->Transfer(*image_, total_);
    if (status.code == updater::link::US_DONE || status.code == updater::link::US_FAILED ||
        status.code == updater::link::US_TIMEOUT) {
      std::lock_guard lock(mutex_);
      ++endings_;
      ended_.notify_all();
    }
  }

  // The number of final statuses, once there is one.
  int WaitForEnd() {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::seconds(20), [this] { return endings_ > 0; });
    return endings_;
  }

 private:
  updater::core::UpdateThread*& thread_;
  const std::uint32_t total_;
  std::unique_ptr<common::hex::ImageBuffer> image_ = std::make_unique<common::hex::ImageBuffer>();
  std::mutex mutex_;
  std::condition_variable ended_;
  int endings_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint32_t total = (data[0] % 8 + 1) * common::wire::kBlockBytes;
  ++data;
  --size;

  std::mutex mutex;
  std::size_t at = 0;
  auto peer = std::make_shared<test_support::ScriptedPeer>(
      common::hid::DeviceInfo{"", common::wire::kBootloaderVendorId, common::wire::kBootloaderProductId,
                              common::wire::kBootloaderVersion},
      [&](const Report&) -> std::vector<Report> {
        std::lock_guard lock(mutex);
        if (at >= size) return {};
        Report answer{};
        const std::size_t taken = std::min(size - at, answer.size() - 1);
        std::memcpy(answer.data() + 1, data + at, taken);
        at += taken;
        return {answer};
      });
  common::hid::LoopbackTransport transport;
  transport.Plug("boot", peer);

  updater::core::UpdateThread* thread = nullptr;
  Window window(thread, total);
  updater::link::BootLink link(transport, window);
  if (!link.Discover()) std::abort();
  {
    updater::core::UpdateThread update(link, window, {std::chrono::milliseconds(1), std::chrono::milliseconds(1)});
    thread = &update;
    if (!update.Start()) std::abort();
    if (window.WaitForEnd() == 0) std::abort();  // the update never ended
  }
  if (window.WaitForEnd() != 1) std::abort();
  link.StopWaiting();
  link.Close();
  return 0;
}
