#pragma once

#include <QDialog>
#include <atomic>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <thread>

#include "installer/core/installer_view.h"
#include "installer/core/keil_installer.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace common::gui {
class OperationProgress;
}

namespace installer::gui {

// The files the window works with.
struct WindowFiles {
  std::filesystem::path profile;  // [Custom] Vender, [User] User
  std::filesystem::path package;  // what the install unpacks
  std::filesystem::path packed;   // where packing writes
  std::filesystem::path keil;     // the Keil directory offered at start
  // The places a program that was installed, or built, or copied, uses.
  [[nodiscard]] static WindowFiles ForThisProgram();
};

// The folder picker; nullopt when cancelled. `title` is the picker's text,
// `preselected` the folder to start in, if any. Tests answer in its place.
using FolderChooser = std::function<std::optional<std::filesystem::path>(
    const QString& title, const std::optional<std::filesystem::path>& preselected)>;

// Parcelor's window: the Keil directory, the install and (for power users)
// the pack button, the log and the progress bar. Install and pack run on
// worker threads; the core refuses one while another runs.
class ParcelorWindow final : public QDialog, private core::InstallerView {
  Q_OBJECT

 public:
  explicit ParcelorWindow(WindowFiles files, FolderChooser choose_folder = {}, QWidget* parent = nullptr);
  ~ParcelorWindow() override;

 private:
  void AppendLog(std::string_view line) override;
  void ShowMessageBox(std::string_view text) override;
  void ShowProgress(const common::progress::Progress& progress) override;
  // Runs `deliver` on the window's thread, unless the window is going.
  void Post(std::function<void()> deliver);

  void ChooseKeil();
  void StartInstall();
  void StartPack();
  void Run(std::function<void()> operation);
  void ShowAbout();

  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;
  };

  const WindowFiles files_;
  FolderChooser choose_folder_;
  QPlainTextEdit* log_;
  common::gui::OperationProgress* progress_;
  QLineEdit* keil_;
  QPushButton* browse_;
  QPushButton* install_;
  QPushButton* pack_;

  std::atomic<bool> closing_ = false;
  core::KeilInstaller installer_;
  std::list<Worker> workers_;  // last: they use everything above
};

}  // namespace installer::gui
