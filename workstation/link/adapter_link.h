#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "common/hid/answer_mailbox.h"
#include "common/hid/report_link.h"
#include "common/wire/adapter_wire.h"
#include "workstation/link/frame_assembler.h"
#include "workstation/link/link_events.h"
#include "workstation/link/link_status_codes.h"
#include "workstation/link/link_timings.h"
#include "workstation/shell/workstation_state.h"

namespace workstation::link {

// The workstation's link to the adapter: discovery, the command senders,
// the dispatch of every answer to the programming or the debug page, the
// four transfer threads that move flash and EEPROM images, and the
// reassembly of streamed touch frames.
class AdapterLink {
 public:
  AdapterLink(common::hid::Transport& transport, const shell::WorkstationState& state, LinkEventSink& sink,
              LinkTimings timings = {});
  ~AdapterLink();
  AdapterLink(const AdapterLink&) = delete;
  AdapterLink& operator=(const AdapterLink&) = delete;

  // Discovery; posts ST_DEVICE_FOUND or ST_NO_DEVICE.
  void Discover();
  void Close() { link_.Close(); }
  // The adapter's nodes this user may not open (see ReportLink).
  [[nodiscard]] std::vector<std::string> UnopenableNodes() { return link_.UnopenableNodes(); }
  [[nodiscard]] bool is_open() const { return link_.is_open(); }
  [[nodiscard]] std::string device_path() const { return link_.device_path(); }
  [[nodiscard]] common::hid::Report input_report() const { return link_.input_report(); }

  // A command with its parameters from OUT[2] on; the other bytes of the
  // output report keep what the previous command left. False when nothing
  // was sent (closed, or a write in progress).
  bool SendCommand(common::wire::Command command, std::span<const std::uint8_t> parameters = {});
  bool SendGetVersion();
  bool SendDebugStart(int IC_type);
  // Also tells the frame reassembly how many channels the frames carry.
  bool SendDebugResume(int channels);

  // Transfer threads; at most one runs at a time.
  void StartFlashWrite();
  void StartFlashRead();
  void StartEepromWrite();
  void StartEepromRead();

  // The answer a transfer waits for will not come: the wait ends now, as at
  // its time limit, instead of after it. For whoever drops answers on
  // purpose (a test's tap), so that what a lost answer causes does not
  // depend on how fast the machine is.
  void AnswerLost();

  // Set by the programming page while it handles a start notice.
  void SetTransferTotal(std::uint32_t total) { total_ = total; }
  void SetTransferSource(std::span<const std::uint8_t> source);
  void SetTransferDestination(std::span<std::uint8_t> destination);
  [[nodiscard]] std::uint32_t transfer_total() const { return total_; }
  [[nodiscard]] std::uint32_t transfer_done() const { return done_; }

  // "V1.0.1.1a" and the like, from the last version answer.
  [[nodiscard]] std::string version_text() const;
  [[nodiscard]] bool verify_after_write() const { return verify_after_write_; }
  [[nodiscard]] int routing_mode() const { return routing_; }

 private:
  enum Routing : int { kNormal = 0, kFlashRead = 1, kEepromRead = 2 };

  void Dispatch(const common::hid::Report& answer);
  void DispatchVersion(const common::hid::Report& answer);
  void DispatchFrame(const common::hid::Report& answer);

  void RunFlashWrite();
  void RunFlashRead();
  void RunEepromWrite();
  void RunEepromRead();
  void StartTransfer(void (AdapterLink::*run)(), const common::text::TextPair& failure);

  // Sends the output report as a bare data report: the piece of the source
  // at `offset`, padded with 0xFF.
  bool SendPiece(std::uint32_t offset, std::uint32_t size);
  void Post(LinkStatusCode code, const common::hid::Report& answer = {});
  void Notify(LinkStatusCode code);
  void EndRead(const LinkStatus& status);
  void EndFlashRead(const LinkStatus& status);

  const shell::WorkstationState& state_;
  LinkEventSink& sink_;
  const LinkTimings timings_;

  std::atomic<int> routing_{kNormal};
  std::atomic<bool> verify_after_write_{false};
  std::atomic<std::uint32_t> total_{0};
  std::atomic<std::uint32_t> done_{0};
  mutable std::mutex buffers_mutex_;  // source_, destination_, version_text_
  std::span<const std::uint8_t> source_;
  std::span<std::uint8_t> destination_;
  std::string version_text_;

  common::hid::AnswerMailbox flash_write_;
  common::hid::AnswerMailbox flash_read_;
  common::hid::AnswerMailbox eeprom_write_;
  common::hid::AnswerMailbox eeprom_read_;

  std::atomic<int> channels_{0};
  std::atomic<std::uint32_t> key_flags_{0};
  FrameAssembler frames_;  // reader thread only

  std::thread transfer_;
  common::hid::ReportLink link_;  // last: its reader thread dispatches into the members above
};

}  // namespace workstation::link
