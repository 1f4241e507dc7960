#include "installer/cli/cli_view.h"

namespace parcelor::cli {

void CliView::ReportProgress(Progress code, std::uint64_t value) {
  tally_.Apply(code, value);
  // Clearing the sum ends an operation: the bar leaves the terminal.
  console_.ShowBar(code != Progress::kClearSum);
  console_.SetBar(tally_.Percent());
}

}  // namespace parcelor::cli
