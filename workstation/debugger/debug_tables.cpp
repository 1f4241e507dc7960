/*
 * Keeps the debug page's two tables. The parameters table holds the latest shown frame, the
 * per-channel tick boxes and the key lamps. The data table gathers one row of a chosen kind per
 * shown frame and bumps its generation whenever it starts afresh. Cells in both tables get their
 * text through ValueText.
 */
#include "workstation/debugger/debug_tables.h"

#include "common/text/format.h"
#include "workstation/debugger/display_settings.h"

namespace workstation::debugger {
namespace {

// Baselines and raw values are shown unsigned, differ values signed.
std::string ValueText(std::uint8_t kind, std::int32_t value) {
  // Kinds other than differ print the same bits as unsigned, so a raw value of -1 shows as
  // 4294967295.
  return kind == kDifferData ? common::text::Format("%d", value)
                             : common::text::Format("%u", static_cast<std::uint32_t>(value));
}

}  // namespace

void ParametersTable::Rebuild(int channel_count) {
  channels = channel_count;
  header_state.fill(kBoxTicked);
  has_values = false;
  values = {};
  key_lamps = 0;
}

std::string ParametersCellText(const ParametersTable& table, ParametersRow row, int channel) {
  if (row == ParametersRow::kChannel) return common::text::Format("%d", channel);
  // Channel must lie below kMaxChannels; until a frame has been shown, only the Channel row has
  // text.
  if (!table.has_values) return {};
  const auto i = static_cast<std::size_t>(channel);
  switch (row) {
    case ParametersRow::kBaseline:
      return ValueText(kBaselineData, table.values.baseline[i]);
    case ParametersRow::kRawdata:
      return ValueText(kRawdataData, table.values.raw[i]);
    case ParametersRow::kDiffer:
      return ValueText(kDifferData, table.values.differ[i]);
    default:
      return {};  // pictures and colours
  }
}

void DataTable::Rebuild(int channel_count) {
  channels_ = channel_count;
  ++generation_;
  rows_.clear();
  rows_.reserve(kMostRows + 1);
}

void DataTable::Add(std::uint8_t kind, const FrameRecord& shown) {
  // Clears only once 501 rows are held, so the table never exceeds kMostRows + 1 rows, which is
  // the capacity Rebuild reserves.
  if (rows_.size() > kMostRows) {
    rows_.clear();
    ++generation_;
  }
  const auto& values = kind == kBaselineData ? shown.baseline : kind == kDifferData ? shown.differ : shown.raw;
  rows_.push_back({kind, values});
}

std::string CellText(const DataRow& row, int channel) {
  return ValueText(row.kind, row.values[static_cast<std::size_t>(channel)]);
}

}  // namespace workstation::debugger
