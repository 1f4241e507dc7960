#pragma once

#include <string>
#include <string_view>

#include "common/progress/progress.h"

namespace updater::core {

// What the updater changes in its window: the message list (1004), message
// boxes, the two buttons "打开文件" (1000) and "更新固件" (1001), the progress
// bar (1006) and the hex dump pane (1005). The window renders it; the command
// line prints it; tests record it.
class UpdateView {
 public:
  virtual ~UpdateView() = default;

  virtual void AppendMessage(std::string_view line) = 0;
  virtual void ShowMessageBox(std::string_view text) = 0;
  virtual void EnableButtons(bool open_file, bool update) = 0;
  virtual void ShowProgress(const common::progress::Progress& progress) = 0;
  virtual void ShowImageDump(std::string text) = 0;
};

}  // namespace updater::core
