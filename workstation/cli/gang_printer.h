#pragma once

#include <ostream>
#include <vector>

#include "workstation/cli/command.h"
#include "workstation/cli/gang_board.h"

namespace workstation::cli {

class GangPrinter {
 public:
  GangPrinter(std::ostream& out, StdoutForm output) : out_(out), output_(output) {}

  // A round starts: a live table starts below whatever was printed meanwhile.
  void BeginRound(int round);
  void Show(const std::vector<BoardEvent>& events, const std::vector<StationRow>& rows);
  // The counts of every adapter over the rounds, and how the run ended.
  void Summary(int rounds, int exit_code, const std::vector<StationRow>& rows);

 private:
  void DrawTable(const std::vector<StationRow>& rows);

  std::ostream& out_;
  const StdoutForm output_;
  int round_ = 0;
  std::size_t drawn_lines_ = 0;  // of the live table, to go back over
};

}  // namespace workstation::cli
