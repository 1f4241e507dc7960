/*
 * Prints the gang board in one of three forms. A live table is redrawn in place with cursor-up and
 * clear-line escapes. Plain lines get one line per ended round. JSON lines get one object per
 * event. BeginRound must come before the Show calls of a round, and Summary closes the run with
 * each adapter's counts and an outcome word derived from the exit code.
 */
#include "workstation/cli/gang_printer.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "workstation/cli/orvik_cli.h"

namespace workstation::cli {
namespace {

// Any exit code other than these three, such as kRefused or kBadInput, reads as "failed".
std::string_view RunOutcome(int exit_code) {
  switch (exit_code) {
    case kSuccess:
      return "succeeded";
    case kNoAdapter:
      return "lost";
    case kInterrupted:
      return "interrupted";
    default:
      return "failed";
  }
}

std::size_t NameWidth(const std::vector<StationRow>& rows) {
  // The column is at least as wide as its header and grows to the longest adapter name.
  std::size_t width = 7;  // "adapter"
  for (const StationRow& row : rows) width = std::max(width, row.adapter.size());
  return width;
}

std::string Progress(const StationRow& row) {
  // The percent shows only while a station is writing or verifying, as three digits and a sign ("
  // 42%"). That fills the four-wide column the header leaves blank.
  const bool running = row.state == StationState::kWriting || row.state == StationState::kReading;
  return running ? fmt::format("{:3}%", row.percent) : std::string();
}

}  // namespace

void GangPrinter::BeginRound(int round) {
  round_ = round;
  drawn_lines_ = 0;
}

void GangPrinter::DrawTable(const std::vector<StationRow>& rows) {
  const std::size_t width = NameWidth(rows);
  // Moves the cursor up over the table drawn last, so this drawing overwrites it. Each line starts
  // with a carriage return and a clear-line sequence, so shorter text leaves nothing behind.
  if (drawn_lines_ > 0) out_ << fmt::format("\x1b[{}A", drawn_lines_);
  out_ << fmt::format("\r\x1b[2Kround {}\n", round_);
  out_ << fmt::format("\r\x1b[2K{:<{}}  {:<11} {:>4}  {:>6}  {:>6}  {}\n", "adapter", width, "state", "", "passed",
                      "failed", "last failure");
  for (const StationRow& row : rows) {
    out_ << fmt::format("\r\x1b[2K{:<{}}  {:<11} {:>4}  {:>6}  {:>6}  {}\n", row.adapter, width,
                        StationStateName(row.state), Progress(row), row.passes, row.failures, row.failure);
  }
  out_ << std::flush;
  // The round line and the header, plus one line per adapter. With three adapters that is 5, and
  // the next draw moves up 5 lines.
  drawn_lines_ = rows.size() + 2;
}

void GangPrinter::Show(const std::vector<BoardEvent>& events, const std::vector<StationRow>& rows) {
  if (output_ == StdoutForm::kLiveTable) {
    // Redraws only when something changed, or when nothing of this round has been drawn yet, so a
    // quiet poll still shows the table once.
    if (!events.empty() || drawn_lines_ == 0) DrawTable(rows);
    return;
  }
  for (const BoardEvent& event : events) {
    const StationRow& row = event.row;
    const bool ended = event.kind == BoardEvent::Kind::kEnded;
    if (output_ == StdoutForm::kLines) {
      // Plain lines report only ended rounds; progress steps are dropped.
      if (!ended) continue;
      out_ << fmt::format("round {}  {}  {}  {:.3f} s{}{}\n", round_, row.adapter, StationStateName(row.state),
                          row.elapsed_s, row.failure.empty() ? "" : "  ", row.failure);
      continue;
    }
    nlohmann::json line{{"round", round_}, {"adapter", row.adapter}, {"state", StationStateName(row.state)}};
    if (ended) {
      line.update({{"failure", row.failure},
                   {"elapsed_s", row.elapsed_s},
                   {"checksum", row.checksum},
                   {"passes", row.passes},
                   {"failures", row.failures}});
    } else {
      line["percent"] = row.percent;
    }
    out_ << line.dump() << '\n';
  }
  out_ << std::flush;
}

void GangPrinter::Summary(int rounds, int exit_code, const std::vector<StationRow>& rows) {
  if (output_ == StdoutForm::kJsonLines) {
    nlohmann::json adapters = nlohmann::json::array();
    for (const StationRow& row : rows) {
      adapters.push_back({{"adapter", row.adapter}, {"passes", row.passes}, {"failures", row.failures}});
    }
    out_ << nlohmann::json{{"rounds", rounds},
                           {"outcome", RunOutcome(exit_code)},
                           {"exit_code", exit_code},
                           {"adapters", adapters}}
                .dump()
         << '\n';
    return;
  }
  // A live table is drawn a last time so the final states stand above the summary lines.
  if (output_ == StdoutForm::kLiveTable) DrawTable(rows);
  const std::size_t width = NameWidth(rows);
  // Gives, for example, "1 round: succeeded" or "3 rounds: lost".
  out_ << fmt::format("{} round{}: {}\n", rounds, rounds == 1 ? "" : "s", RunOutcome(exit_code));
  for (const StationRow& row : rows) {
    out_ << fmt::format("{:<{}}  passed {}  failed {}\n", row.adapter, width, row.passes, row.failures);
  }
  out_ << std::flush;
}

}  // namespace workstation::cli
