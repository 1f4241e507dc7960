#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/hid/transport.h"
#include "common/terminal/ctrl_c.h"
#include "updater/cli/cli_view.h"
#include "updater/cli/command.h"
#include "updater/core/firmware_image.h"
#include "updater/core/firmware_updater.h"
#include "updater/core/update_queue.h"

namespace updater::cli {

// The updater's window driven from the command line: the bootloader the
// options name, the queue its statuses and device changes wait in, and this
// thread as the window's thread.
class UpdateSession {
 public:
  // nullptr with `error` set when the adapter option names no transport.
  static std::unique_ptr<UpdateSession> Open(const CommandContext& context, std::string& error);

  // Opens `image` as "打开文件" does once the bootloader answered the connect
  // command, then runs the update to its end. Returns the exit code.
  int Update(core::OpenedImage image);

  // Prints the --json object (outcome, messages, length, elapsed time and
  // `extra`); returns `code`.
  int Report(int code, nlohmann::json extra = nlohmann::json::object());

 private:
  explicit UpdateSession(const CommandContext& context);
  // Discovery and connect as at the window's start; nullopt once the
  // bootloader answered, else the exit code.
  std::optional<int> Connect();
  // Hands events to the updater until `done` holds after one. False when
  // nothing arrived within `quiet`, or on Ctrl-C.
  using Done = std::function<bool(const core::UpdateQueue::Event&)>;
  bool PumpUntil(const Done& done, std::chrono::milliseconds quiet);

  const CommandContext& context_;
  common::terminal::CtrlC ctrl_c_;
  // What --json reports when the exit code alone does not tell it.
  std::optional<std::string_view> outcome_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  const core::UpdateTimings timings_;
  std::unique_ptr<common::hid::Transport> transport_;
  core::UpdateQueue queue_;
  CliView view_;
  std::unique_ptr<core::FirmwareUpdater> updater_;
  std::unique_ptr<common::hid::DeviceWatch> watch_;  // last: stops posting before the rest goes
};

}  // namespace updater::cli
