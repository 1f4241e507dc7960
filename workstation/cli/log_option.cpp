/*
 * Adds the shared --log option and checks, before any adapter is touched, that the named log can
 * be opened.
 */
#include "workstation/cli/log_option.h"

#include "common/terminal/path_option.h"
#include "workstation/production/production_log.h"

namespace workstation::cli {

void AddLogOption(CLI::App& command, std::optional<std::filesystem::path>& log) {
  common::terminal::AddPathOption(
      command, "--log", log,
      "Append one record per one-click write to FILE: CSV with a header for .csv, JSON lines for "
      ".jsonl (default: the ProductionLog/LogFile setting of Parameters.ini)");
}

bool LogUsable(const CommandContext& context, const std::optional<std::filesystem::path>& log) {
  // Without a log, or with an empty one, there is nothing to check here.
  if (!log || log->empty()) return true;
  std::string error;
  if (production::ProductionLog::Open(*log, error)) return true;
  context.err << error << '\n';
  return false;
}

}  // namespace workstation::cli
