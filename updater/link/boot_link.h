#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/hid/answer_mailbox.h"
#include "common/hid/report_link.h"
#include "updater/link/update_events.h"

namespace updater::link {

// The updater's link: the same report link as the workstation's, looking
// for the bootloader (version 0x0100), posting no status after discovery,
// and dispatching the bootloader's four answers.
class BootLink {
 public:
  BootLink(common::hid::Transport& transport, UpdateEventSink& sink);

  // True when the bootloader was found, claimed and opened; posts nothing.
  // A bootloader another program drives is left alone (busy()).
  bool Discover();
  // The bootloader's nodes this user may not open (see ReportLink).
  [[nodiscard]] std::vector<std::string> UnopenableNodes() { return link_.UnopenableNodes(); }
  // Whether a bootloader is still present (after a removal notice).
  [[nodiscard]] bool IsPresent() { return link_.IsPresent(); }
  void Close();
  [[nodiscard]] bool is_open() const { return link_.is_open(); }
  // The last discovery found a bootloader that another program holds.
  [[nodiscard]] bool busy() const { return busy_; }

  [[nodiscard]] common::hid::Report& output_report() { return link_.output_report(); }
  bool Send() { return link_.Send(); }

  // The answer to the last erase, write or finish: cleared before a command
  // is sent, taken after it.
  void ClearResponse() { responses_.Clear(); }
  std::optional<common::hid::Report> TakeResponse(std::chrono::milliseconds limit) { return responses_.Take(limit); }
  // Ends every wait for an answer at once, for good: the link is going away
  // and an update still waiting must not hold its owner up.
  void StopWaiting() { responses_.Stop(); }
  // The answer the update waits for will not come: that wait ends now, as
  // at its time limit. For whoever drops answers on purpose, so that what a
  // lost answer causes does not depend on how fast the machine is.
  void AnswerLost() { responses_.Lose(); }

 private:
  void Dispatch(const common::hid::Report& answer);

  common::hid::Transport& transport_;
  UpdateEventSink& sink_;
  std::unique_ptr<common::hid::DeviceClaim> claim_;
  bool busy_ = false;
  common::hid::AnswerMailbox responses_;
  common::hid::ReportLink link_;  // last: its reader dispatches into the members above
};

}  // namespace updater::link
