/*
 * Turns a run's frame records into CSV text and names the file it is saved to. Two header lines
 * come first. Each record then gets one line, built in a fixed Line buffer and appended to a
 * string reserved up front. WriteSavedData writes that whole text at once. The key-flag column
 * appears only when the chip catalogue marks the IC_type for it.
 */
#include "workstation/debugger/saved_data_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>

#include "common/files/atomic_file.h"
#include "common/files/utf8_path.h"
#include "common/text/format.h"
#include "workstation/shell/chip_catalogue.h"
#include "workstation/shell/utc_plus_eight.h"

namespace workstation::debugger {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Room for a record line: touch counts take four or five digits.
constexpr std::size_t kBytesPerValue = 6;
constexpr std::size_t kBytesPerLine = 32;  // number, separators, key flags, line end

// An IC_type missing from the catalogue gets no key-flag column.
bool HasFlagColumn(int IC_type) {
  const shell::ChipEntry* chip = shell::FindChip(IC_type);
  return chip != nullptr && chip->debug.key_flag_column;
}

// One record line, put together in place: a long run holds hundreds of
// thousands of records, and growing the file's text number by number would
// cost more than formatting them.
class Line {
 public:
  void Number(std::int32_t value) {
    end_ = std::to_chars(end_, end_ + kNumberRoom, value).ptr;
    *end_++ = ',';
  }
  void Numbers(const std::int32_t* values, int count) {
    for (int i = 0; i < count; ++i) Number(values[i]);
  }
  void Flags(std::uint32_t flags) {
    constexpr char kHex[] = "0123456789abcdef";
    *end_++ = '0';
    *end_++ = 'x';
    // Always writes eight hex digits, most significant first, so flags of 5 give 0x00000005.
    for (int shift = 28; shift >= 0; shift -= 4) *end_++ = kHex[(flags >> shift) & 0xF];
    *end_++ = ',';
  }
  void Text(std::string_view text) { end_ = std::copy(text.begin(), text.end(), end_); }
  // Appends the line to `text` and starts the next one.
  void MoveTo(std::string& text) {
    text.append(bytes_.data(), end_);
    end_ = bytes_.data();
  }

 private:
  // Holds the widest int32. The buffer below sizes each value as this room plus its comma, then
  // adds two empty separator columns, the 0x prefix with eight digits and a comma, and the line
  // end.
  static constexpr std::size_t kNumberRoom = 11;  // "-2147483648"
  // A number, then 32 of each value, separators, key flags and line end.
  std::array<char, (3 * common::wire::kMaxChannels + 1) * (kNumberRoom + 1) + 2 + 11 + 2> bytes_;
  char* end_ = bytes_.data();
};

}  // namespace

// With two channels and flags, the first line is ,Baseline,,,Rawdata,,,Differ,,KeyFlagSN. This
// puts each title over its group's Ch0 column and KeyFlagSN over the flag column. The empty column
// between groups matches the extra comma that record lines write there.
std::string SavedDataHeaders(int channels, bool key_flags) {
  const std::string gap(static_cast<std::size_t>(channels), ',');
  std::string text = ",Baseline" + gap + ",Rawdata" + gap + ",Differ";
  if (key_flags) text += gap + "KeyFlagSN";
  text += kLineEnd;

  std::string names;
  for (int channel = 0; channel < channels; ++channel) names += common::text::Format("Ch%d,", channel);
  text += "No.," + names + "," + names + "," + names;
  if (key_flags) text += "--";
  text += kLineEnd;
  return text;
}

std::string SavedDataFileName(std::chrono::system_clock::time_point now) {
  const std::tm parts = shell::UtcPlusEight(now);
  // The fields are not zero-padded, so a time of 9:05:01 gives 9-5-1 in the name.
  return common::text::Format("%d-%d-%d-%d-%d-%d-SaveData.csv", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                              parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::filesystem::path FreeSavedDataPath(const std::filesystem::path& folder,
                                        std::chrono::system_clock::time_point now) {
  const std::filesystem::path named = folder / common::files::PathFromUtf8(SavedDataFileName(now));
  std::error_code error;
  // A failed existence check counts as a free name; a taken name moves on to stem_2.csv,
  // stem_3.csv and so on.
  if (!std::filesystem::exists(named, error)) return named;
  const std::string stem = common::files::Utf8Of(named.stem());
  for (int suffix = 2;; ++suffix) {
    auto candidate = folder / common::files::PathFromUtf8(common::text::Format("%s_%d.csv", stem.c_str(), suffix));
    if (!std::filesystem::exists(candidate, error)) return candidate;
  }
}

std::string SavedDataCsv(const RecordList& records, int IC_type) {
  // Clamping keeps Numbers within the record arrays and within the Line buffer.
  const int channels = std::clamp(records.channels(), 0, static_cast<int>(common::wire::kMaxChannels));
  const bool flags = HasFlagColumn(IC_type);
  std::string text;
  // This is an estimate only; the string still grows if the values turn out longer.
  text.reserve(records.size() * (3 * static_cast<std::size_t>(channels) * kBytesPerValue + kBytesPerLine));
  text += SavedDataHeaders(channels, flags);
  Line line;
  for (std::size_t number = 0; number < records.size(); ++number) {
    const FrameRecord& record = records[number];
    line.Number(static_cast<std::int32_t>(number));
    line.Numbers(record.baseline.data(), channels);
    line.Text(",");
    line.Numbers(record.raw.data(), channels);
    line.Text(",");
    line.Numbers(record.differ.data(), channels);
    if (flags) line.Flags(record.key_flags);
    line.Text(kLineEnd);
    line.MoveTo(text);
  }
  return text;
}

std::string WriteSavedData(const std::filesystem::path& file, const RecordList& records, int IC_type) {
  return common::files::WriteFileAtomically(file, SavedDataCsv(records, IC_type));
}

}  // namespace workstation::debugger
