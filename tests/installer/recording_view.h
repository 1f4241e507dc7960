#pragma once

#include <functional>
#include <string>
#include <utility>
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
  void ReportProgress(core::Progress code, std::uint64_t value) override {
    progress.emplace_back(code, value);
    if (on_progress) on_progress(code);
  }

  std::vector<std::string> log;
  std::vector<std::string> boxes;
  std::vector<std::pair<core::Progress, std::uint64_t>> progress;
  std::function<void(std::string_view)> on_log;
  std::function<void(core::Progress)> on_progress;
};

}  // namespace installer::testing
