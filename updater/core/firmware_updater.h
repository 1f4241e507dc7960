#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/hex/image_buffer.h"
#include "common/hid/transport.h"
#include "updater/core/firmware_image.h"
#include "updater/core/update_thread.h"
#include "updater/core/update_timings.h"
#include "updater/core/update_view.h"
#include "updater/link/boot_link.h"
#include "updater/link/update_events.h"

namespace updater::core {

// Where the updater stands; each state fixes the two buttons.
enum class UpdaterState {
  kNoBootloader,  // 打开文件 and 更新固件 disabled
  kConnected,     // 打开文件 enabled
  kImageLoaded,   // both enabled
  kUpdating,      // both disabled
};

// The updater's window without the window: the bootloader link, the image,
// the buttons and what every status, device change and click does to them.
// Runs on one thread (the window's or the command line's), which hands it
// every status posted to `sink` and every device change, in order.
class FirmwareUpdater {
 public:
  FirmwareUpdater(common::hid::Transport& transport, link::UpdateEventSink& sink, UpdateView& view,
                  UpdateTimings timings = {});
  ~FirmwareUpdater();
  FirmwareUpdater(const FirmwareUpdater&) = delete;
  FirmwareUpdater& operator=(const FirmwareUpdater&) = delete;

  // The window's initialisation: progress bar hidden, buttons disabled, then
  // discovery and the connect command when a bootloader is there.
  void Initialise();
  void DeviceChanged(const common::hid::DeviceEvent& event);

  // "打开文件" once a file was chosen. False, and nothing read, while the
  // button is disabled.
  bool OpenImage(const std::filesystem::path& path);
  bool OpenImage(OpenedImage image);
  // "更新固件". True when an update runs; false while the button is disabled
  // or when the update thread could not be created.
  bool StartUpdate();

  void HandleStatus(const link::UpdateStatus& status);

  [[nodiscard]] UpdaterState state() const { return state_; }
  [[nodiscard]] bool link_open() const { return link_.is_open(); }
  [[nodiscard]] std::uint32_t image_length() const { return image_length_; }
  // The exit code of the last update thread, once it has ended.
  [[nodiscard]] std::optional<int> update_exit_code() const;

 private:
  void Enter(UpdaterState state);
  void Connect();  // discovery, then the connect command when a bootloader was found
  void OnConnected(int);
  void OnTimeout(int);
  void OnErased(int result);
  void OnStart(int);
  void OnProgress(int done);
  void OnFailed(int);
  void OnDone(int);
  // The update's bar with `confirmed` bytes of the image written.
  [[nodiscard]] common::progress::Progress WrittenSoFar(std::uint32_t confirmed) const;

  link::UpdateEventSink& sink_;
  UpdateView& view_;
  const UpdateTimings timings_;
  UpdaterState state_ = UpdaterState::kNoBootloader;
  std::unique_ptr<common::hex::ImageBuffer> image_ = std::make_unique<common::hex::ImageBuffer>();
  std::uint32_t image_length_ = 0;

  link::BootLink link_;
  std::unique_ptr<UpdateThread> update_;  // after the link: ends before it
};

}  // namespace updater::core
