/*
 * Derives a page's layout groups from its model, taking each control's byte from its edit rule or
 * its first write.
 */
#include "workstation/chippages/page_layout.h"

namespace workstation::chippages {

std::optional<int> ControlByte(const ControlModel& control) {
  if (control.edit) return control.edit->byte;
  for (const Writes& writes : control.choices) {
    // An entry with no writes is skipped, so the first entry that writes anything decides.
    if (!writes.empty()) return writes.front().byte;
  }
  return std::nullopt;
}

std::vector<ByteGroup> GroupByByte(const PageModel& model) {
  std::vector<ByteGroup> groups;
  for (int byte = 0; byte < static_cast<int>(model.bytes.size()); ++byte) groups.push_back({byte, {}});
  // Starting at 0 puts a byteless first control into byte 0's group; a skipped out-of-range
  // control leaves previous unchanged.
  int previous = 0;
  for (const ControlModel& control : model.controls) {
    const int byte = ControlByte(control).value_or(previous);
    if (byte < 0 || byte >= static_cast<int>(groups.size())) continue;
    groups[static_cast<std::size_t>(byte)].control_ids.push_back(control.id);
    previous = byte;
  }
  return groups;
}

}  // namespace workstation::chippages
