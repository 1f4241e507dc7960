#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/ini/private_profile.h"
#include "workstation/chippages/chip_pages.h"
#include "workstation/cli/adapter_session.h"
#include "workstation/cli/cli_view.h"
#include "workstation/cli/command.h"
#include "workstation/images/programming_buffers.h"
#include "workstation/operations/programming_operations.h"

namespace workstation::cli {

// Everything the programming page holds, driven from the command line: the
// link to the adapter, the chip pages loaded from Parameters.ini, the four
// buffers and the operation chains, with this thread as the page's thread.
class ProgrammingSession {
 public:
  // nullptr with `error` set when the adapter option names no transport.
  static std::unique_ptr<ProgrammingSession> Open(const CommandContext& context, int IC_type, std::string& error);

  // Discovery and version check as after every arrival; nullopt when the
  // adapter answered with the expected firmware, else the exit code.
  [[nodiscard]] std::optional<int> Connect();

  // Starts an operation and handles statuses until `done` holds after one
  // of them (by default: the finish routine ran, and its exit answer came).
  // Nothing for a few answer times ends the wait as a time-out. Returns the
  // exit code the outcome gives.
  using Done = std::function<bool(const link::LinkStatus&)>;
  int Run(const std::function<void()>& start, const Done& done = {});

  // Prints the --json object (outcome, messages, checksum, elapsed time and
  // `extra`), and persists the chip the session ended with.
  int Report(int code, nlohmann::json extra = nlohmann::json::object());

  operations::ProgrammingOperations& operations() { return *operations_; }
  images::ProgrammingBuffers& buffers() { return *buffers_; }
  chippages::ChipPages& pages() { return *pages_; }
  CliView& view() { return view_; }
  link::AdapterLink& link() { return *adapter_->link; }
  // The link's statuses, for a page other than the programming page.
  link::QueuedSink& sink() { return adapter_->sink; }
  [[nodiscard]] int IC_type() const { return adapter_->state.IC_type; }

 private:
  explicit ProgrammingSession(const CommandContext& context);
  // Handles one event; false when nothing arrived in time.
  bool Pump(const Done& done, bool& stop);
  void FinishExchange();

  const CommandContext& context_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  common::ini::PrivateProfile parameters_;
  CliView view_;
  std::unique_ptr<images::ProgrammingBuffers> buffers_ = std::make_unique<images::ProgrammingBuffers>();
  std::unique_ptr<chippages::ChipPages> pages_;
  std::unique_ptr<AdapterSession> adapter_;
  std::unique_ptr<operations::ProgrammingOperations> operations_;
};

// Opens the adapter for `IC_type`, connects, runs `body` (which may add to
// the --json report) and reports; the exit code.
using SessionBody = std::function<int(ProgrammingSession&, nlohmann::json& extra)>;
int RunConnected(const CommandContext& context, int IC_type, const SessionBody& body);

// The exit code of an operation's outcome.
[[nodiscard]] int ExitCodeOf(operations::OperationOutcome outcome);

}  // namespace workstation::cli
