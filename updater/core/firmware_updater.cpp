#include "updater/core/firmware_updater.h"

#include <algorithm>

#include "common/hex/hex_dump.h"
#include "common/hid/access_diagnosis.h"
#include "common/text/format.h"
#include "updater/core/boot_commands.h"
#include "updater/core/update_texts.h"

namespace updater::core {
namespace {

struct Buttons {
  bool open_file;
  bool update;
};

// By UpdaterState.
constexpr Buttons kButtons[] = {
    {false, false},  // no bootloader
    {true, false},   // connected
    {true, true},    // image loaded
    {false, false},  // updating
};

constexpr const Buttons& ButtonsOf(UpdaterState state) { return kButtons[static_cast<int>(state)]; }

constexpr int kErasedResult = 1;

using common::progress::Operation;
using common::progress::Progress;

}  // namespace

FirmwareUpdater::FirmwareUpdater(common::hid::Transport& transport, link::UpdateEventSink& sink, UpdateView& view,
                                 UpdateTimings timings)
    : sink_(sink), view_(view), timings_(timings), link_(transport, sink) {
  common::hex::Erase(*image_);
}

FirmwareUpdater::~FirmwareUpdater() {
  // An update still waiting for an answer gives up at once.
  link_.StopWaiting();
  update_.reset();
}

std::optional<int> FirmwareUpdater::update_exit_code() const { return update_ ? update_->exit_code() : std::nullopt; }

void FirmwareUpdater::Enter(UpdaterState state) {
  state_ = state;
  view_.EnableButtons(ButtonsOf(state).open_file, ButtonsOf(state).update);
}

void FirmwareUpdater::Connect() {
  if (!link_.Discover()) {
    if (link_.busy()) {
      view_.AppendMessage(texts::kBootloaderBusy);
      return;
    }
    const std::string line =
        common::hid::DescribeUnopenableNodes(link_.UnopenableNodes(), common::text::Language::kChinese);
    if (!line.empty()) view_.AppendMessage(line);
    return;
  }
  view_.AppendMessage(texts::kDeviceFound);
  PutConnect(link_.output_report());
  link_.Send();
}

void FirmwareUpdater::Initialise() {
  view_.ShowProgress(Progress::Hidden());
  Enter(UpdaterState::kNoBootloader);
  Connect();
}

void FirmwareUpdater::DeviceChanged(const common::hid::DeviceEvent& event) {
  if (event.kind == common::hid::DeviceEvent::Kind::kArrival) {
    if (!link_.is_open()) Connect();
    return;
  }
  // Any device's removal is announced; only the bootloader's own matters.
  if (link_.IsPresent()) return;
  link_.Close();
  Enter(UpdaterState::kNoBootloader);
  view_.AppendMessage(texts::kDeviceRemoved);
}

bool FirmwareUpdater::OpenImage(const std::filesystem::path& path) {
  if (!ButtonsOf(state_).open_file) return false;
  return OpenImage(OpenFirmwareImage(path));
}

// A refused file leaves the image that was loaded before (and the buttons)
// as they were, so an update started afterwards writes what the dump shows.
bool FirmwareUpdater::OpenImage(OpenedImage image) {
  if (!ButtonsOf(state_).open_file) return false;
  for (const std::string_view box : image.message_boxes) view_.ShowMessageBox(box);
  if (!image.accepted()) return true;
  image_ = std::move(image.buffer);
  image_length_ = image.length;
  Enter(UpdaterState::kImageLoaded);
  view_.AppendMessage(image.OpenedLine());
  view_.ShowImageDump(common::hex::HexDump({image_->data(), image_length_}));
  return true;
}

bool FirmwareUpdater::StartUpdate() {
  if (!ButtonsOf(state_).update) return false;
  Enter(UpdaterState::kUpdating);
  update_.reset();  // the previous update has posted its last status; only its return is left
  link_.ClearResponse();
  update_ = std::make_unique<UpdateThread>(link_, sink_, timings_);
  if (update_->Start()) return true;
  view_.ShowMessageBox(texts::kThreadFailed);
  return false;
}

void FirmwareUpdater::HandleStatus(const link::UpdateStatus& status) {
  // By UpdateStatusCode.
  static constexpr void (FirmwareUpdater::*kHandlers[])(int) = {
      &FirmwareUpdater::OnConnected, &FirmwareUpdater::OnTimeout, &FirmwareUpdater::OnErased, &FirmwareUpdater::OnStart,
      &FirmwareUpdater::OnProgress,  &FirmwareUpdater::OnFailed,  &FirmwareUpdater::OnDone,
  };
  const auto code = static_cast<std::size_t>(status.code);
  if (code < std::size(kHandlers)) (this->*kHandlers[code])(status.argument);
}

Progress FirmwareUpdater::WrittenSoFar(std::uint32_t confirmed) const {
  return {Operation::kWrite, confirmed, image_length_};
}

void FirmwareUpdater::OnConnected(int) {
  Enter(UpdaterState::kConnected);
  view_.AppendMessage(texts::kConnected);
}

// The image stays loaded, but only opening one again enables the update.
void FirmwareUpdater::OnTimeout(int) {
  Enter(UpdaterState::kNoBootloader);
  view_.ShowProgress(Progress::Hidden());
  view_.AppendMessage(texts::kTimeout);
  view_.AppendMessage("");
  Connect();
}

void FirmwareUpdater::OnErased(int result) {
  if (result == kErasedResult) view_.AppendMessage(texts::kErased);
}

void FirmwareUpdater::OnStart(int) {
  view_.AppendMessage(texts::kUpdateStart);
  view_.AppendMessage(common::text::Format(texts::kWriteBytes, image_length_));
  view_.ShowProgress(WrittenSoFar(0));
  update_->Transfer(*image_, image_length_);
}

// The image cannot change while an update runs (打开文件 is disabled). The
// last block may run past the image's end; the bar stops at its end.
void FirmwareUpdater::OnProgress(int done) {
  view_.ShowProgress(WrittenSoFar(std::min(static_cast<std::uint32_t>(done), image_length_)));
}

void FirmwareUpdater::OnFailed(int) {
  Enter(UpdaterState::kConnected);
  view_.ShowProgress(Progress::Hidden());
  view_.AppendMessage(texts::kUpdateFailed);
  view_.AppendMessage("");
}

void FirmwareUpdater::OnDone(int) {
  if (link_.is_open()) link_.Close();
  Enter(UpdaterState::kNoBootloader);
  view_.ShowProgress(WrittenSoFar(image_length_));
  view_.ShowProgress(Progress::Hidden());
  view_.AppendMessage(texts::kUpdateDone);
}

}  // namespace updater::core
