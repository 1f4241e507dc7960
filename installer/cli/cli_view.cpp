#include "installer/cli/cli_view.h"

namespace installer::cli {

void CliView::ReportProgress(core::Progress code, std::uint64_t value) {
  tally_.Apply(code, value);
  // Clearing the sum ends an operation: the bar leaves the terminal.
  console_.ShowBar(code != core::Progress::kClearSum);
  console_.SetBar(tally_.Percent());
}

}  // namespace installer::cli
