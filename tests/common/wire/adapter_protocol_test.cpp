// The adapter's command set written down once, as plain numbers, apart from
// the header the workstation and the simulated adapter both compile against:
// a code or fixed byte changed there on both sides at once fails here. Each
// row is checked twice: against the report the workstation sends when its
// user does what the row says, and against the answer the simulator gives
// to the command built by hand from the row.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "tests/common/wire/hand_built_host.h"
#include "tests/support/peer_transport.h"
#include "tests/support/tapped_simulator.h"
#include "tests/support/temp_dir.h"
#include "tests/workstation/operations/operations_harness.h"
#include "workstation/operations/operation_texts.h"
#include "workstation/session/workstation_session.h"

namespace common::wire {
namespace {

using common::hid::Report;
using namespace std::chrono_literals;

// What the workstation's user does before the row's command goes out.
enum class Action {
  kNone,  // the workstation never sends it: the row pins the simulator's answer only
  kConnect,
  kOneClickWrite,
  kWriteConfig,
  kWriteTrim,
  kWriteEeprom,
  kReadEeprom,
  kEraseSerial,
  kPower3V,
  kPower5V,
  kPowerOff,
  kDebugRun,  // start a run, pause it and stop it
  kDownload,  // "修改"
};

struct Exchange {
  const char* name;
  int IC_type;
  Action action;
  std::size_t occurrence;  // which of the workstation's reports with this code (0: the first)
  std::uint8_t code;
  Bytes parameters;                         // the command's fixed bytes
  std::vector<Report> before;               // hand-built reports that bring the simulator where the command counts
  std::optional<std::uint8_t> answer_code;  // nullopt: the command has no answer
  Bytes answer;                             // fixed bytes of the answer
  sim::Faults faults{};
};

sim::Faults RefuseFlash() {
  sim::Faults faults;
  faults.refuse_flash = true;
  return faults;
}

constexpr std::uint8_t kImageByte = 0x11;  // no command code: the data reports stand apart from the headers
constexpr std::size_t kImageBytes = 500;   // 0x01F4
constexpr std::uint8_t kChannels = 4;

// The whole command set. The 64-byte data reports of the write transfers
// carry no code and are left to the transfer tests.
const std::vector<Exchange>& CommandSet() {
  const Report start_5 = Built(0xB0, {{2, 5}, {3, 1}});
  // The parameter set's IC_type, and its bytes without a setting: 0xFF in 41..44, 0 in 55..59.
  const Bytes download = Run(2, {5}) + Run(41, {0xFF, 0xFF, 0xFF, 0xFF}) + Run(55, {0, 0, 0, 0, 0});
  static const std::vector<Exchange> rows = {
      {"version", 3, Action::kConnect, 0, 0x7F, Run(2, {0xCD, 0xCD, 0xCD}), {}, 0x7F, Run(2, {'V', 1, 0, 1, 1, 'a'})},
      {"ready", 3, Action::kOneClickWrite, 0, 0x80, {{2, 3}}, {}, 0x80, {}},
      {"enter programming mode", 3, Action::kOneClickWrite, 0, 0x81, {}, {}, 0x81, {{2, 0x87}}},
      {"read configuration", 10, Action::kOneClickWrite, 0, 0x82, {}, {}, 0x82, {}},
      // A fresh chip of type 10 carries the main password 0xA5.
      {"erase main block", 10, Action::kOneClickWrite, 0, 0x83, {{2, 0xA5}}, {}, 0x83, {{2, 1}}},
      {"write CFG0", 3, Action::kOneClickWrite, 0, 0x84, {}, {}, 0x84, {}},
      {"flash write header", 3, Action::kOneClickWrite, 0, 0x85, {{2, 0x01}, {3, 0xF4}}, {}, 0x85, {{4, 0x00}}},
      {"flash write refused", 3, Action::kNone, 0, 0x85, {{2, 0x01}, {3, 0xF4}}, {}, 0x85, {{4, 'V'}}, RefuseFlash()},
      // A read header is acknowledged as a write header is.
      {"flash read header", 3, Action::kOneClickWrite, 0, 0x86, Run(2, {0xFF, 0x01, 0xF4}), {}, 0x85, {}},
      {"flash read refused", 3, Action::kNone, 0, 0x86, {{2, 0xFF}}, {}, 0x85, {{4, 'V'}}, RefuseFlash()},
      // A block answer is bare data from byte 1: a fresh chip reads erased.
      {"flash read block", 3, Action::kOneClickWrite, 1, 0x86, Run(2, {64, 0, 0}), {}, 0xFF, {{64, 0xFF}}},
      {"read block refused", 3, Action::kNone, 0, 0x86, Run(2, {0, 0, 0}), {}, 0xAA, Run(2, {0xBB, 0xCC})},
      // R[2] = 0x87 would say the target is still in programming mode.
      {"exit programming mode", 3, Action::kOneClickWrite, 0, 0x87, {}, {}, 0x87, {{2, 0x00}}},
      {"erase information block", 10, Action::kWriteConfig, 0, 0x88, {}, {}, 0x88, {{2, 1}}},
      {"write configuration", 10, Action::kWriteConfig, 0, 0x89, {}, {}, 0x89, {}},
      {"power 3 V", 3, Action::kPower3V, 0, 0x8A, {}, {}, 0x8A, {{2, 0xAA}}},
      {"power 5 V", 3, Action::kPower5V, 0, 0x8B, {}, {}, 0x8B, {{2, 0xAA}}},
      {"power off", 3, Action::kPowerOff, 0, 0x8C, {}, {}, 0x8C, {{2, 0xAA}}},
      {"write trim", 3, Action::kWriteTrim, 0, 0x8D, {}, {}, 0x8D, {}},
      // Size code 1: the 2 KiB EEPROM of type 5.
      {"erase EEPROM", 5, Action::kWriteEeprom, 0, 0x8E, {{2, 1}}, {}, 0x8E, {{2, 1}}},
      {"EEPROM write header", 5, Action::kWriteEeprom, 0, 0x8F, {{2, 0x04}, {3, 0x00}}, {}, 0x8F, {}},
      {"EEPROM read header", 5, Action::kReadEeprom, 0, 0x90, Run(2, {0xFF, 0x08, 0x00}), {}, 0x90, {}},
      {"EEPROM read block", 5, Action::kReadEeprom, 1, 0x90, Run(2, {64, 0, 0}), {}, 0xFF, {{64, 0xFF}}},
      {"erase serial code", 10, Action::kEraseSerial, 0, 0x91, {}, {}, 0x91, {{2, 2}}},
      // Byte 3: 0 for a chip on a serial line (types 0..2), 1 over IIC.
      {"debug start, serial", 1, Action::kDebugRun, 0, 0xB0, {{2, 1}, {3, 0}}, {}, 0xB0, {}},
      {"debug start, IIC", 5, Action::kDebugRun, 0, 0xB0, {{2, 5}, {3, 1}}, {}, 0xB0, {}},
      // The page's supply at start is 1 (internal 5 V); the answer repeats it and says 1 for success.
      {"debug supply", 5, Action::kDebugRun, 0, 0xB1, {{2, 1}}, {}, 0xB1, {{2, 1}, {3, 1}}},
      // Success, the channel count, the IIC rate 100 (big-endian).
      {"debug link", 5, Action::kDebugRun, 0, 0xB2, {}, {start_5}, 0xB2, Run(2, {1, kChannels, 0, 100})},
      // Frames follow as 0xB3 fragments: index 0, then a frame of 0xAE first.
      {"debug resume", 5, Action::kDebugRun, 0, 0xB3, {{2, kChannels}}, {start_5}, 0xB3, {{2, 0}, {5, 0xAE}}},
      {"debug pause", 5, Action::kDebugRun, 0, 0xB4, {}, {}, std::nullopt, {}},
      {"debug stop", 5, Action::kDebugRun, 0, 0xB5, {}, {}, std::nullopt, {}},
      {"parameter download", 5, Action::kDownload, 0, 0xB6, download, {}, 0xB6, {{2, 0xAA}}},
  };
  return rows;
}

// A workstation session over a window-less front end, in front of a tapped
// simulated adapter whose target is the session's chip.
class Workstation {
 public:
  explicit Workstation(int IC_type) {
    sim::SimOptions simulated;
    simulated.chip = IC_type;
    simulated.channels = kChannels;
    simulated.frame_interval_us = 500;
    adapter_ = std::make_shared<test_support::TappedSimulator>(simulated);
    auto reach = test_support::ReachPeer(test_support::Via::kInProcess, adapter_);
    workstation::session::SessionOptions options;
    options.parameters = dir_ / "Parameters.ini";
    options.chip = IC_type;
    options.link_timings.answer_wait = 1s;
    session_ = workstation::session::WorkstationSession::Open(options, {queue_, view_, debug_view_},
                                                              std::move(reach.transport));
    const std::vector<std::uint8_t> image(kImageBytes, kImageByte);
    image_ = dir_.Write("image.bin", {reinterpret_cast<const char*>(image.data()), image.size()});
  }
  // A transfer thread waiting on a start notice must not outlive the session.
  ~Workstation() {
    queue_.Close();
    session_.reset();
  }
  Workstation(const Workstation&) = delete;
  Workstation& operator=(const Workstation&) = delete;

  // Discovery and the version check, as when the adapter arrives.
  bool Connect() {
    session_->Discover();
    return HandleUntil([&] { return view_.Shows(workstation::operations::texts::kVersionOk.zh); });
  }

  // Does what the user does, and handles the link's events until the
  // `occurrence`-th report with `code` went out. Nullopt when it never did.
  std::optional<Report> Send(Action action, std::uint8_t code, std::size_t occurrence) {
    auto& programming = session_->programming();
    auto& debug = session_->debug();
    switch (action) {
      case Action::kNone:
      case Action::kConnect:
        break;
      case Action::kOneClickWrite:
        (void)programming.OpenFile(image_);
        programming.OneClickWrite();
        break;
      case Action::kWriteConfig:
        programming.WriteConfig();
        break;
      case Action::kWriteTrim:
        programming.ToggleTrimMode();
        programming.WriteTrim();
        break;
      case Action::kWriteEeprom:
        programming.WriteEeprom();
        break;
      case Action::kReadEeprom:
        programming.ReadEeprom();
        break;
      case Action::kEraseSerial:
        programming.EraseSerialCode();
        break;
      case Action::kPower3V:
        programming.PowerOn3V();
        break;
      case Action::kPower5V:
        programming.PowerOn5V();
        break;
      case Action::kPowerOff:
        programming.PowerOff();
        break;
      case Action::kDebugRun:
        debug.StartOrStop();
        if (!HandleUntil([&] { return debug.run_state() == workstation::debugger::RunState::kStreaming; })) break;
        debug.PauseOrContinue();
        debug.StartOrStop();
        break;
      case Action::kDownload:
        (void)debug.ModifyCtkParameters();
        break;
    }
    HandleUntil([&] { return Find(code, occurrence).has_value(); });
    return Find(code, occurrence);
  }

 private:
  std::optional<Report> Find(std::uint8_t code, std::size_t occurrence) const {
    std::size_t seen = 0;
    for (const Report& report : adapter_->received()) {
      if (report[1] == code && seen++ == occurrence) return report;
    }
    return std::nullopt;
  }
  bool HandleUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      session_->HandleNext(queue_, 10ms);
    }
    return true;
  }

  test_support::TempDir dir_;
  std::filesystem::path image_;
  std::shared_ptr<test_support::TappedSimulator> adapter_;
  workstation::link::QueuedSink queue_;
  operations_test::RecordingView view_;
  workstation::debugger::NoDebugView debug_view_;
  std::unique_ptr<workstation::session::WorkstationSession> session_;
};

TEST(AdapterProtocol, TheWorkstationSendsEveryCommandWithItsFixedBytes) {
  for (const Exchange& row : CommandSet()) {
    if (row.action == Action::kNone) continue;
    SCOPED_TRACE(row.name);
    Workstation workstation(row.IC_type);
    ASSERT_TRUE(workstation.Connect());
    const auto sent = workstation.Send(row.action, row.code, row.occurrence);
    if (!sent) {
      ADD_FAILURE() << "the workstation never sent it";
      continue;
    }
    ExpectBytes(*sent, row.code, row.parameters, "sent");
  }
}

TEST(AdapterProtocol, TheSimulatorAnswersEveryCommandBuiltByHand) {
  for (const Exchange& row : CommandSet()) {
    SCOPED_TRACE(row.name);
    sim::SimOptions options;
    options.chip = row.IC_type;
    options.channels = kChannels;
    options.frame_interval_us = 500;
    options.faults = row.faults;
    HandBuiltHost host(options);
    for (const Report& report : row.before) host.Prepare(report);
    const Report command = Built(row.code, row.parameters);
    if (!row.answer_code) {
      EXPECT_FALSE(host.Answers(command, Built(0x7F, {{2, 0xCD}, {3, 0xCD}, {4, 0xCD}}))) << "no answer expected";
      continue;
    }
    const auto answer = host.Answer(command);
    if (!answer) {
      ADD_FAILURE() << "no answer came";
      continue;
    }
    ExpectBytes(*answer, row.answer_code, row.answer, "answered");
  }
}

}  // namespace
}  // namespace common::wire
