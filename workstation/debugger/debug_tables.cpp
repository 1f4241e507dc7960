#include "workstation/debugger/debug_tables.h"

#include "common/text/format.h"
#include "workstation/debugger/display_settings.h"

namespace workstation::debugger {

void ParametersTable::Rebuild(int channel_count) {
  channels = channel_count;
  header_state.fill(kBoxTicked);
  has_values = false;
  values = {};
  key_lamps = 0;
}

void DataTable::Rebuild(int channel_count) {
  channels_ = channel_count;
  rows_.clear();
  rows_.reserve(kMostRows + 1);
}

void DataTable::Add(std::uint8_t kind, const FrameRecord& shown) {
  if (rows_.size() > kMostRows) rows_.clear();
  const auto& values = kind == kBaselineData ? shown.baseline : kind == kDifferData ? shown.differ : shown.raw;
  rows_.push_back({kind, values});
}

std::string CellText(const DataRow& row, int channel) {
  const std::int32_t value = row.values[static_cast<std::size_t>(channel)];
  return row.kind == kDifferData ? common::text::Format("%d", value)
                                 : common::text::Format("%u", static_cast<std::uint32_t>(value));
}

}  // namespace workstation::debugger
