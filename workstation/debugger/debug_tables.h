#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "workstation/debugger/frame_record.h"

namespace workstation::debugger {

// Images in a channel column's header: the tick box of its shown flag.
inline constexpr int kBoxEmpty = 1;
inline constexpr int kBoxTicked = 2;

// What a click on a header does to its image: the two boxes swap, any other
// image stays as it is.
[[nodiscard]] constexpr int ClickedHeaderState(int state) {
  if (state == kBoxEmpty) return kBoxTicked;
  if (state == kBoxTicked) return kBoxEmpty;
  return state;
}

// The rows of the parameters table, in order.
enum class ParametersRow { kChannel, kBaseline, kRawdata, kDiffer, kKeyFlag, kColour };
inline constexpr int kParametersRows = 6;

// The parameters table: a column per channel with the tick box in its
// header, and rows "Channel", "Baseline", "Rawdata", "Differ", "KeyFlagSN",
// "Color". Rows 1..3 show the latest frame once one was shown.
struct ParametersTable {
  int channels = static_cast<int>(common::wire::kMaxChannels);  // channel columns
  std::array<int, common::wire::kMaxChannels> header_state;
  bool has_values = false;
  FrameRecord values;           // baselines and raw values shown "%u", differ values "%d"
  std::uint32_t key_lamps = 0;  // bit i: row 4 of channel i shows the lit lamp (image 1), else blank

  ParametersTable() { Rebuild(channels); }
  // Columns for `channel_count` channels, every box ticked, rows 1..4 empty.
  void Rebuild(int channel_count);
};

// The text of a channel's cell: its number ("%d") in row "Channel"; once a
// frame was shown its baseline and raw value ("%u") and differ value ("%d");
// nothing in the rows of pictures and colours.
[[nodiscard]] std::string ParametersCellText(const ParametersTable& table, ParametersRow row, int channel);

// The running data table: one row per shown frame, of the data kind chosen
// when the row was added.
struct DataRow {
  std::uint8_t kind;
  std::array<std::int32_t, common::wire::kMaxChannels> values;
};

class DataTable {
 public:
  // More rows than this and the next frame starts the table afresh.
  static constexpr std::size_t kMostRows = 500;

  DataTable() { Rebuild(static_cast<int>(common::wire::kMaxChannels)); }
  // Columns for `channel_count` channels and no rows.
  void Rebuild(int channel_count);
  void Add(std::uint8_t kind, const FrameRecord& shown);

  [[nodiscard]] int channels() const { return channels_; }
  [[nodiscard]] const std::vector<DataRow>& rows() const { return rows_; }
  // Counts the times the table started afresh (new columns, or cleared when
  // full): a view whose rows are of an older generation shows it anew.
  [[nodiscard]] int generation() const { return generation_; }

 private:
  int channels_ = 0;
  int generation_ = 0;
  std::vector<DataRow> rows_;
};

// A data-table cell as the page writes it: "%u" for baselines and raw
// values, "%d" for differ values.
[[nodiscard]] std::string CellText(const DataRow& row, int channel);

}  // namespace workstation::debugger
