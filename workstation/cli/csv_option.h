#pragma once

#include <optional>
#include <string>

#include "workstation/debugger/debug_session.h"

namespace workstation::cli {

// --csv FILE, or a folder that takes the page's name for the time of the
// Pause; without the option nothing is saved (an empty target).
[[nodiscard]] debugger::CsvTarget CsvTargetFor(const std::optional<std::string>& csv);

// A run's records are worth more than the run: where they go is checked
// before the adapter is touched. The refusal, empty when the place is fine.
[[nodiscard]] std::string CsvRefusal(const std::optional<std::string>& csv);

}  // namespace workstation::cli
