// gang program: one image into the chips on every adapter at once, round
// after round, each adapter with its own session on its own thread.

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/files/utf8_path.h"
#include "common/terminal/ctrl_c.h"
#include "common/terminal/line_reader.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/command.h"
#include "workstation/cli/command_session.h"
#include "workstation/cli/gang_adapters.h"
#include "workstation/cli/gang_board.h"
#include "workstation/cli/gang_printer.h"
#include "workstation/cli/log_option.h"
#include "workstation/cli/orvik_cli.h"

namespace workstation::cli {
namespace {

using production::WriteOutcome;

constexpr auto kPoll = std::chrono::milliseconds(50);

struct GangArguments {
  std::string file;
  std::string adapters = "all";
  std::optional<std::filesystem::path> log;
  bool repeat = false;
  std::optional<int> pause_ms;  // --repeat goes on after this instead of Enter
  int rounds = 0;               // --repeat stops after this many; 0: at q or Ctrl-C
};

// One adapter with its session. The session prints into streams of its own:
// its lines are the table's business, and its message boxes go to stderr,
// marked with the adapter, between rounds.
struct Station {
  Station(const GlobalOptions& global, std::string adapter) : name(std::move(adapter)), options(global) {
    options.json = false;
  }
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  const std::string name;
  GlobalOptions options;
  std::ostringstream lines;
  std::ostringstream boxes;
  CommandContext context{options, lines, boxes};
  std::unique_ptr<CommandSession> session;
  bool connected = false;
};

StationState StateOf(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::kSucceeded:
      return StationState::kPassed;
    case WriteOutcome::kFailed:
      return StationState::kFailed;
    case WriteOutcome::kTimedOut:
    case WriteOutcome::kLost:
      return StationState::kLost;
    case WriteOutcome::kInterrupted:
      return StationState::kInterrupted;
  }
  return StationState::kFailed;
}

// What the adapters' counts give: a lost adapter is the worst news (the line
// needs a hand), then a failed chip.
int ExitCodeOf(const std::vector<StationRow>& rows, bool interrupted) {
  if (interrupted) return kInterrupted;
  bool failed = false;
  for (const StationRow& row : rows) {
    if (row.ever_lost) return kNoAdapter;
    failed = failed || row.failures > 0;
  }
  return failed ? kRefused : kSuccess;
}

class ProductionLine {
 public:
  ProductionLine(const CommandContext& context, StdoutForm output) : context_(context), printer_(context.out, output) {}

  // Opens a session on every adapter and loads the image into each; the exit code when that fails.
  std::optional<int> Open(std::vector<GangAdapter> adapters, int IC_type, const GangArguments& arguments) {
    std::vector<std::string> names;
    for (const GangAdapter& adapter : adapters) names.push_back(adapter.name);
    board_ = std::make_unique<GangBoard>(names);
    for (std::size_t i = 0; i < adapters.size(); ++i) {
      auto station = std::make_unique<Station>(context_.options, adapters[i].name);
      SessionRequest request;
      request.production_log = arguments.log;
      request.on_progress = [board = board_.get(), i](const common::progress::Progress& progress) {
        board->Progress(i, progress);
      };
      station->session =
          CommandSession::Open(station->context, IC_type, std::move(adapters[i].transport), std::move(request));
      // Read once here, not again before each chip: every chip of the run gets the same image.
      station->session->operations().OpenFile(common::files::PathFromUtf8(arguments.file));
      stations_.push_back(std::move(station));
    }
    const std::uint32_t checksum = stations_.front()->session->buffers().write.checksum;
    for (const auto& station : stations_) {
      if (station->session->buffers().write.checksum != checksum) {
        context_.err << arguments.file << " changed while it was read; run again\n";
        return kBadInput;
      }
    }
    return std::nullopt;
  }

  // Programs the chips on every adapter at once; false when Ctrl-C came.
  bool RunRound(int round) {
    printer_.BeginRound(round);
    ConnectAll();
    std::atomic<std::size_t> written{0};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < stations_.size(); ++i) {
      if (!stations_[i]->connected) continue;
      threads.emplace_back([this, i, &written] {
        Write(i);
        ++written;
      });
    }
    while (written < threads.size()) printer_.Show(board_->TakeEvents(kPoll), board_->Rows());
    for (std::thread& thread : threads) thread.join();
    printer_.Show(board_->TakeEvents(std::chrono::milliseconds(0)), board_->Rows());
    PassOnBoxes();
    if (ctrl_c_.pressed()) interrupted_ = true;
    return !interrupted_;
  }

  int Finish(int rounds) {
    const auto rows = board_->Rows();
    const int code = ExitCodeOf(rows, interrupted_);
    printer_.Summary(rounds, code, rows);
    if (interrupted_) {
      context_.err << "orvik-cli: interrupted: the chips being written may now be partly erased or written; program "
                      "them again to write them whole\n";
    }
    // As every command does, the chip used becomes the default of the next run (one session saves it for all).
    return stations_.front()->session->Report(code);
  }

  [[nodiscard]] bool ctrl_c() const { return ctrl_c_.pressed(); }

 private:
  // Sessions connect one after the other, on this thread: the transport they
  // may share (hidapi, the in-process adapters) is enumerated from one thread
  // only. An adapter lost in an earlier round is looked for again.
  void ConnectAll() {
    for (std::size_t i = 0; i < stations_.size(); ++i) {
      Station& station = *stations_[i];
      if (station.connected || ctrl_c_.pressed()) continue;
      const auto refused = station.session->Connect();
      station.connected = !refused;
      if (refused) {
        const auto& messages = station.session->view().messages();
        board_->Ended(i, *refused == kInterrupted ? StationState::kInterrupted : StationState::kLost,
                      messages.empty() ? std::string() : messages.back(), 0, 0);
      }
    }
  }

  void Write(std::size_t i) {
    Station& station = *stations_[i];
    board_->StartRound(i);
    // A line runs all day: only this round's lines are kept.
    station.session->view().ForgetMessages();
    station.session->buffers().write.fresh_load = true;
    const int code = station.session->OneClickWrite();
    const auto& record = station.session->workstation().last_write();
    const WriteOutcome outcome = record ? record->outcome : WriteOutcome::kLost;
    if (code == kNoAdapter || code == kInterrupted) station.connected = false;
    board_->Ended(i, StateOf(outcome), record ? record->failure : std::string(), record ? record->elapsed_s : 0,
                  record ? record->checksum : 0);
  }

  // The sessions' message boxes (a size message, where a chip first
  // differed, a log that could not be written) as diagnostics.
  void PassOnBoxes() {
    for (const auto& station : stations_) {
      std::istringstream boxes(station->boxes.str());
      for (std::string line; std::getline(boxes, line);) context_.err << station->name << ": " << line << '\n';
      station->boxes.str("");
      station->lines.str("");
    }
  }

  const CommandContext& context_;
  common::terminal::CtrlC ctrl_c_;  // before the sessions' own, whose handlers it outlives
  GangPrinter printer_;
  std::unique_ptr<GangBoard> board_;
  std::vector<std::unique_ptr<Station>> stations_;
  bool interrupted_ = false;
};

// Whether the operator typed q; waits up to `wait` for a line.
bool Quit(common::terminal::LineReader* reader, std::chrono::milliseconds wait) {
  if (reader == nullptr) {
    std::this_thread::sleep_for(wait);
    return false;
  }
  const auto typed = reader->Next(wait);
  if (typed && typed->end) std::this_thread::sleep_for(wait);  // the end stays: no busy wait on it
  return typed && !typed->end && common::terminal::IsQuit(typed->text);
}

// Between two rounds: on after the pause, or after Enter; false at q, at the
// end of the input while waiting for Enter, or at Ctrl-C.
bool NextRound(const CommandContext& context, const GangArguments& arguments, common::terminal::LineReader* reader,
               const ProductionLine& line) {
  if (arguments.pause_ms) {
    // The pause lets the operator change the chips; q (then Enter) still stops the line.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(*arguments.pause_ms);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
      if (line.ctrl_c() || Quit(reader, std::min<std::chrono::milliseconds>(
                                            kPoll, std::chrono::ceil<std::chrono::milliseconds>(until - now)))) {
        return false;
      }
    }
    return !line.ctrl_c();
  }
  if (reader == nullptr) return false;
  context.err << "Next chips in place? Enter programs them, q stops\n" << std::flush;
  for (;;) {
    if (line.ctrl_c()) return false;
    const auto typed = reader->Next(kPoll);
    if (typed) return !typed->end && !common::terminal::IsQuit(typed->text);
  }
}

int GangProgram(const GangArguments& arguments, const CommandContext& context) {
  const auto IC_type = ChipToProgram(context, arguments.file, arguments.log);
  if (!IC_type) return kBadInput;

  sim::SimOptions simulated;
  simulated.chip = *IC_type;
  std::string error;
  auto adapters = FindGangAdapters(context.options.adapter, arguments.adapters, simulated, error);
  if (!error.empty()) {
    context.err << error << '\n';
    return kBadInput;
  }
  if (adapters.empty()) {
    context.err << "orvik-cli: no adapter found on " << context.options.adapter << '\n';
    return kNoAdapter;
  }

  ProductionLine line(context, StdoutFormFor(context));
  if (const auto refused = line.Open(std::move(adapters), *IC_type, arguments)) return *refused;
  // Typed lines are read only where they are waited for.
  std::unique_ptr<common::terminal::LineReader> reader;
  if (arguments.repeat && context.in != nullptr) reader = std::make_unique<common::terminal::LineReader>(*context.in);
  int rounds = 0;
  for (;;) {
    ++rounds;
    if (!line.RunRound(rounds) || !arguments.repeat) break;
    if (arguments.rounds > 0 && rounds >= arguments.rounds) break;
    if (!NextRound(context, arguments, reader.get(), line)) break;
  }
  return line.Finish(rounds);
}

}  // namespace

void AddGangCommands(CLI::App& app, Commands& commands) {
  auto arguments = std::make_shared<GangArguments>();
  CLI::App* gang = app.add_subcommand("gang", "Production line: several adapters at once");
  gang->require_subcommand(1);
  CLI::App* program = gang->add_subcommand(
      "program",
      "One-click write of FILE into the chip on every adapter at once; with --repeat, round after round of chips");
  program->add_option("FILE", arguments->file, "Intel HEX (.hex), binary (.bin) or production file (.vx, .nvx, .mvx)")
      ->required();
  program
      ->add_option("--adapters", arguments->adapters,
                   "all: every adapter --adapter reaches (hid: each USB adapter; sim:N: N simulated ones); or a "
                   "comma-separated list of device paths and tcp:HOST:PORT addresses")
      ->capture_default_str();
  AddLogOption(*program, arguments->log);
  program->add_flag("--repeat", arguments->repeat,
                    "After each round, program the next chips on Enter (or after --pause-ms) until q or Ctrl-C");
  program->add_option("--pause-ms", arguments->pause_ms, "With --repeat: go on after this pause instead of Enter")
      ->check(CLI::Range(0, 3600000));
  program->add_option("--rounds", arguments->rounds, "With --repeat: stop after this many rounds (0: no limit)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  commands.push_back(
      {program, [arguments](const CommandContext& context) { return GangProgram(*arguments, context); }});
}

}  // namespace workstation::cli
