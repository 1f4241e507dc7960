/*
 * Listens to udev for hidraw add and remove events on its own thread and reports them by device
 * node. WatchHidraw builds the udev context, a monitor filtered to the hidraw subsystem, and an
 * eventfd. UdevWatch then polls both descriptors and turns each received device into an arrival or
 * a removal. Destruction writes to the eventfd, which makes the poll loop return. It then joins
 * the thread and closes the eventfd, so no callback runs once the destructor has finished.
 */
#include "common/hid/watch/udev_watch.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <thread>

namespace common::hid {
namespace {

// One deleter with an overload per libudev handle type, so each UdevPointer releases its handle
// with the matching unref call.
struct UdevDeleter {
  void operator()(udev* context) const { udev_unref(context); }
  void operator()(udev_monitor* monitor) const { udev_monitor_unref(monitor); }
  void operator()(udev_device* device) const { udev_device_unref(device); }
};
template <typename T>
using UdevPointer = std::unique_ptr<T, UdevDeleter>;

class UdevWatch final : public DeviceWatch {
 public:
  UdevWatch(UdevPointer<udev> context, UdevPointer<udev_monitor> monitor, int wake,
            std::function<void(const DeviceEvent&)> callback)
      : context_(std::move(context)),
        monitor_(std::move(monitor)),
        wake_(wake),
        callback_(std::move(callback)),
        thread_([this] { Run(); }) {}

  ~UdevWatch() override {
    const std::uint64_t one = 1;
    // Adding one to the eventfd counter makes it readable, which wakes the poll in Run.
    const auto written = write(wake_, &one, sizeof one);
    (void)written;
    thread_.join();
    close(wake_);
  }
  UdevWatch(const UdevWatch&) = delete;
  UdevWatch& operator=(const UdevWatch&) = delete;

 private:
  void Run() {
    pollfd sources[2] = {{udev_monitor_get_fd(monitor_.get()), POLLIN, 0}, {wake_, POLLIN, 0}};
    for (;;) {
      const int ready = poll(sources, 2, -1);
      if (ready < 0 && errno == EINTR) continue;
      // The loop ends on any poll error other than an interrupted call, and on any activity on the
      // wake descriptor, including error flags. This check comes before the monitor's, so a
      // pending stop wins over a queued device event.
      if (ready < 0 || sources[1].revents != 0) return;
      if ((sources[0].revents & POLLIN) != 0) Receive();
    }
  }

  void Receive() {
    const UdevPointer<udev_device> device(udev_monitor_receive_device(monitor_.get()));
    if (!device) return;
    const char* action = udev_device_get_action(device.get());
    const char* node = udev_device_get_devnode(device.get());
    // Events without an action or a device node are dropped. Actions other than add and remove,
    // such as change, produce no callback.
    if (action == nullptr || node == nullptr) return;
    if (std::string_view(action) == "add") callback_({DeviceEvent::Kind::kArrival, node});
    if (std::string_view(action) == "remove") callback_({DeviceEvent::Kind::kRemoval, node});
  }

  const UdevPointer<udev> context_;
  const UdevPointer<udev_monitor> monitor_;
  const int wake_;  // an eventfd that ends the thread
  const std::function<void(const DeviceEvent&)> callback_;
  std::thread thread_;  // last: starts after everything it uses exists
};

}  // namespace

std::unique_ptr<DeviceWatch> WatchHidraw(std::function<void(const DeviceEvent&)> callback) {
  // Without the daemon libudev quietly opens a monitor that never hears anything.
  if (access("/run/udev/control", F_OK) != 0) return nullptr;
  UdevPointer<udev> context(udev_new());
  if (!context) return nullptr;
  // Events from the daemon ("udev", not "kernel") come after its rules ran,
  // so a new device node already has the permissions it is opened with.
  UdevPointer<udev_monitor> monitor(udev_monitor_new_from_netlink(context.get(), "udev"));
  if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "hidraw", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor.get()) < 0) {
    return nullptr;
  }
  // EFD_CLOEXEC keeps the descriptor out of child processes. On failure the context and monitor
  // are released by their pointers.
  const int wake = eventfd(0, EFD_CLOEXEC);
  if (wake < 0) return nullptr;
  return std::make_unique<UdevWatch>(std::move(context), std::move(monitor), wake, std::move(callback));
}

}  // namespace common::hid
