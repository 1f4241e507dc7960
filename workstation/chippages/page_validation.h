#pragma once

#include <string>
#include <vector>

#include "workstation/chippages/page_model.h"

namespace workstation::chippages {

// What is wrong with a page model, one line each; empty when nothing is.
// Checks what a slip in a family's tables would otherwise only show on the
// chip: bindings that name no control (or a control of another kind) or a
// byte the page does not have, choices that write outside the page's bytes,
// lists whose choices do not match their entries, and ids used twice.
[[nodiscard]] std::vector<std::string> ValidatePage(const PageModel& model);

}  // namespace workstation::chippages
