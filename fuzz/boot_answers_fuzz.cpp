// Any answers from a bootloader, one for each report the updater sends,
// until they run out: the update ends, and says so exactly once.
//
// The bootloader, its link and the window live as long as the process; each
// input only runs an update of its own. No wait of the update runs out: an
// answer the update does not wait for (or none at all) is declared lost at
// once, which ends that wait as its time limit would.
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "common/hid/loopback_transport.h"
#include "common/hid/report_peer.h"
#include "common/wire/bootloader_wire.h"
#include "updater/core/boot_commands.h"
#include "updater/core/update_thread.h"

namespace {

using common::hid::Report;
using updater::link::UpdateStatus;

// The answers an update waits for; any other is as good as none to it.
bool AnswersACommand(const Report& answer) {
  using enum common::wire::BootCommand;
  static constexpr std::uint8_t kAnswers[] = {BOOT_ERASE, BOOT_WRITE_ECHO, BOOT_FINISH};
  return std::find(std::begin(kAnswers), std::end(kAnswers), answer[1]) != std::end(kAnswers);
}

// The bootloader: answers each report with the input's next 64 bytes, and
// declares the answer lost when those are not what the update waits for.
class Bootloader final : public common::hid::ReportPeer {
 public:
  explicit Bootloader(std::function<void()> lost) : lost_(std::move(lost)) {}

  // The answers of the next update.
  void Reset(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    bytes_ = bytes;
  }

  common::hid::DeviceInfo Identity() const override {
    return {"", common::wire::kBootloaderVendorId, common::wire::kBootloaderProductId,
            common::wire::kBootloaderVersion};
  }
  void Connect(Host host) override {
    std::lock_guard lock(mutex_);
    host_ = std::move(host);
  }
  void FromHost(const Report&) override {
    std::lock_guard lock(mutex_);
    if (bytes_.empty()) return lost_();
    Report answer{};
    const std::size_t taken = std::min(bytes_.size(), answer.size() - 1);
    std::memcpy(answer.data() + 1, bytes_.data(), taken);
    bytes_ = bytes_.subspan(taken);
    if (!AnswersACommand(answer)) lost_();
    if (host_.deliver) host_.deliver(answer);
  }
  void Disconnect() override {
    std::lock_guard lock(mutex_);
    host_ = {};
  }

 private:
  const std::function<void()> lost_;
  std::mutex mutex_;
  std::span<const std::uint8_t> bytes_;
  Host host_;
};

class Window final : public updater::link::UpdateEventSink {
 public:
  // A new update that is to write `total` bytes.
  void Reset(updater::core::UpdateThread* thread, std::uint32_t total) {
    std::lock_guard lock(mutex_);
    thread_ = thread;
    total_ = total;
    endings_ = 0;
  }

  // The update thread's statuses; the link's reader posts some of its own.
  void PostUpdateStatus(const UpdateStatus& status) override {
    if (status.code == updater::link::US_START) thread_->Transfer(*image_, total_);
    if (status.code == updater::link::US_DONE || status.code == updater::link::US_FAILED ||
        status.code == updater::link::US_TIMEOUT) {
      std::lock_guard lock(mutex_);
      ++endings_;
      ended_.notify_all();
    }
  }

  // The number of final statuses, once there is one. Only a broken chain
  // ever reaches the cap: every wait of the update ends on an answer or a loss.
  int WaitForEnd() {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::seconds(20), [this] { return endings_ > 0; });
    return endings_;
  }

 private:
  const std::unique_ptr<common::hex::ImageBuffer> image_ = std::make_unique<common::hex::ImageBuffer>();
  std::mutex mutex_;
  std::condition_variable ended_;
  updater::core::UpdateThread* thread_ = nullptr;
  std::uint32_t total_ = 0;
  int endings_ = 0;
};

// What outlives the inputs.
struct Bench {
  Bench() {
    transport.Plug("boot", bootloader);
    if (!link.Discover()) std::abort();
  }

  Window window;
  common::hid::LoopbackTransport transport;
  updater::link::BootLink link{transport, window};
  const std::shared_ptr<Bootloader> bootloader = std::make_shared<Bootloader>([this] { link.AnswerLost(); });
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static Bench bench;
  const std::uint32_t total = (data[0] % 8 + 1) * common::wire::kBlockBytes;
  bench.bootloader->Reset({data + 1, size - 1});
  {
    // The limits are a safety net only, and long enough that a loaded machine never reaches them.
    updater::core::UpdateThread update(bench.link, bench.window, {std::chrono::seconds(10), std::chrono::seconds(10)});
    bench.window.Reset(&update, total);
    if (!update.Start()) std::abort();
    if (bench.window.WaitForEnd() == 0) std::abort();  // the update never ended
  }
  if (bench.window.WaitForEnd() != 1) std::abort();
  return 0;
}
