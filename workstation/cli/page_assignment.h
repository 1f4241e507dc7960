#pragma once

#include <string>

#include "workstation/chippages/chip_page.h"

namespace workstation::cli {

// One CONTROL=VALUE of `orvik-cli page set`: runs the handler a user would
// run to give the control (by id or caption) the value (an entry's text or
// index, 0/1 for a check box, a hexadecimal number for an edit field). False
// with `error` set when the assignment is refused; a refused one changes
// nothing on the page.
bool AssignControl(chippages::ChipPage& page, const std::string& assignment, std::string& error);

}  // namespace workstation::cli
