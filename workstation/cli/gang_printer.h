#pragma once

#include <ostream>
#include <vector>

#include "workstation/cli/gang_board.h"

namespace workstation::cli {

// How a production line shows itself on stdout: a table redrawn in place
// where a person watches, a line per finished write where a script or a file
// reads, one JSON object per event with --json.
enum class GangOutput { kLiveTable, kLines, kJsonLines };

class GangPrinter {
 public:
  GangPrinter(std::ostream& out, GangOutput output) : out_(out), output_(output) {}

  // A round starts: a live table starts below whatever was printed meanwhile.
  void BeginRound(int round);
  void Show(const std::vector<BoardEvent>& events, const std::vector<StationRow>& rows);
  // The counts of every adapter over the rounds, and how the run ended.
  void Summary(int rounds, int exit_code, const std::vector<StationRow>& rows);

 private:
  void DrawTable(const std::vector<StationRow>& rows);

  std::ostream& out_;
  const GangOutput output_;
  int round_ = 0;
  std::size_t drawn_lines_ = 0;  // of the live table, to go back over
};

}  // namespace workstation::cli
