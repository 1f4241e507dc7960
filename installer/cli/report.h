#pragma once

#include <nlohmann/json.hpp>

#include "installer/cli/cli_view.h"
#include "installer/cli/command.h"
#include "installer/cli/parcelor_cli.h"
#include "installer/core/package_outcome.h"

namespace installer::cli {

[[nodiscard]] constexpr int ExitCodeOf(core::PackageStatus status) {
  constexpr int kCodes[] = {kSuccess, kBadInput, kBadInput, kFailed, kFailed};  // in PackageStatus order
  return kCodes[static_cast<int>(status)];
}

// Ends a command: with --json, one object holding the outcome, the exit
// code, every message in order and `extra`; returns the exit code.
inline int Report(const CommandContext& context, const CliView& view, int code,
                  nlohmann::json extra = nlohmann::json::object()) {
  if (context.options.json) {
    constexpr const char* kOutcomes[] = {"succeeded", "failed", "bad-input"};
    extra["outcome"] = kOutcomes[code];
    extra["exit_code"] = code;
    extra["messages"] = view.messages();
    context.out << extra.dump() << '\n';
  }
  return code;
}

}  // namespace installer::cli
