#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/hid/transport.h"
#include "updater/core/firmware_updater.h"
#include "updater/core/update_timings.h"
#include "updater/core/update_view.h"
#include "updater/gui/qt_update_sink.h"
#include "updater/gui/window_options.h"

class QPushButton;
class QTabWidget;

namespace common::gui {
class HexPane;
class MessageList;
class OperationProgress;
}  // namespace common::gui

namespace updater::gui {

// What the window asks its user; tests answer in place of the dialogs.
struct WindowQuestions {
  // The Open dialog; nullopt when cancelled.
  std::function<std::optional<std::filesystem::path>()> choose_image;
  // Whether to abort a running update to close the window.
  std::function<bool()> confirm_close;
};

// The updater's dialog: the two buttons, the message list and the image's
// dump on two tabs, and the progress bar, over the updater core.
class FlashgateWindow final : public QDialog, private core::UpdateView {
  Q_OBJECT

 public:
  // nullptr with `error` set when the adapter option names no transport.
  static std::unique_ptr<FlashgateWindow> Open(const WindowOptions& options, std::string& error);

  FlashgateWindow(std::unique_ptr<common::hid::Transport> transport, WindowQuestions questions = {},
                  core::UpdateTimings timings = {}, QWidget* parent = nullptr);
  ~FlashgateWindow() override;

  [[nodiscard]] const core::FirmwareUpdater& updater() const { return *updater_; }
  [[nodiscard]] common::gui::MessageList& messages() const { return *messages_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AppendMessage(std::string_view line) override;
  void ShowMessageBox(std::string_view text) override;
  void EnableButtons(bool open_file, bool update) override;
  void ShowProgress(const common::progress::Progress& progress) override;
  void ShowImageDump(std::string text) override;

  void OpenImage();
  void ShowAbout();
  bool AskToClose();
  // Ends the update thread and the device watch; nothing reaches the window afterwards.
  void Shutdown();

  WindowQuestions questions_;
  QPushButton* open_button_;
  QPushButton* update_button_;
  QTabWidget* tabs_;
  common::gui::MessageList* messages_;
  common::gui::HexPane* dump_;
  common::gui::OperationProgress* progress_;

  std::unique_ptr<common::hid::Transport> transport_;
  QtUpdateSink sink_;
  std::unique_ptr<core::FirmwareUpdater> updater_;
  std::unique_ptr<common::hid::DeviceWatch> watch_;  // last: stops posting before the rest goes
};

}  // namespace updater::gui
