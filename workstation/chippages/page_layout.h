#pragma once

#include <optional>
#include <vector>

#include "workstation/chippages/page_model.h"

namespace workstation::chippages {

// How a page is laid out: one group per byte in page order, holding the
// controls that write that byte; the byte's label goes under its group.
struct ByteGroup {
  int byte;
  std::vector<int> control_ids;
};

// The byte a control writes: an edit field's, else the first byte its
// choices touch; nullopt for a control whose handler alone decides.
[[nodiscard]] std::optional<int> ControlByte(const ControlModel& control);

// Every byte gets a group, even one no control writes (its label still
// shows); a control that writes no byte joins the group before it.
[[nodiscard]] std::vector<ByteGroup> GroupByByte(const PageModel& model);

}  // namespace workstation::chippages
