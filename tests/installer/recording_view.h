/*
 * Test double for InstallerView that appends every log line, message box and progress bar to
 * public vectors in call order. The optional on_log and on_progress hooks run after the entry is
 * stored, so a test can act in the middle of an operation.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "installer/core/installer_view.h"

namespace installer::testing {

// Keeps what the window would have shown.
class RecordingView final : public core::InstallerView {
 public:
  void AppendLog(std::string_view line) override {
    log.emplace_back(line);
    if (on_log) on_log(line);
  }
  void ShowMessageBox(std::string_view text) override { boxes.emplace_back(text); }
  void ShowProgress(const common::progress::Progress& bar) override {
    progress.push_back(bar);
    if (on_progress) on_progress(bar);
  }

  std::vector<std::string> log;
  std::vector<std::string> boxes;
  std::vector<common::progress::Progress> progress;
  std::function<void(std::string_view)> on_log;
  std::function<void(const common::progress::Progress&)> on_progress;
};

}  // namespace installer::testing
