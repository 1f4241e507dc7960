#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/progress/progress.h"
#include "workstation/link/byte_difference.h"

namespace workstation::operations {

// The result picture under the progress bar.
enum class ResultPicture {
  kHidden,
  kBusy,  // five green squares: a one-click or configuration-word write runs
  kOk,    // green OK
  kNg,    // red NG
};

enum class BufferPane { kWriteBuffer, kReadBuffer };
enum class EepromTable { kWrite, kRead };

// What the operation chains change on the programming page. The window
// renders it; the command line prints it; tests record it.
class ProgrammingView {
 public:
  virtual ~ProgrammingView() = default;

  virtual void AppendMessage(std::string_view line) = 0;
  // A verification found the chip holding other bytes than were written:
  // where first, and the line that says so. The window appends the line to
  // the message list; the command line prints it as a diagnostic.
  virtual void ShowFirstDifference(const link::ByteDifference& difference, std::string_view line) = 0;
  virtual void ShowMessageBox(std::string_view text) = 0;
  virtual void ShowProgress(const common::progress::Progress& progress) = 0;
  virtual void ShowResult(ResultPicture picture) = 0;
  virtual void EnableControls(std::span<const int> ids, bool enabled) = 0;
  virtual void SetControlText(int id, std::string_view text) = 0;
  virtual void ShowPane(BufferPane pane, std::string text) = 0;
  virtual void ShowEepromTable(EepromTable table, std::span<const std::uint8_t> bytes) = 0;
  // Trim mode changed: show the chip's trim or configuration page.
  virtual void SwitchChipPages() = 0;
  // The finish routine ran: the operation is over, whatever its outcome.
  virtual void OperationFinished() = 0;
};

}  // namespace workstation::operations
