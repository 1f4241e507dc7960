/*
 * Parses a saved debug run's CSV text into a Recording. Reader walks the text one nonblank line at
 * a time, counting every line for its messages. A line starting with ",Baseline" opens a header
 * pair, which Headers checks against the text SavedDataHeaders writes for the same channel count
 * and key-flag choice, and which empties the records. Every other line goes to Record, which
 * splits it with Fields and checks each block's values and ranges. The first failure stores its
 * message and ends the loop; ReadRecording puts the file's name in front of it.
 */
#include "workstation/touch/recording.h"

#include <fmt/format.h>

#include <charconv>

#include "common/files/read_file.h"
#include "common/files/utf8_path.h"
#include "workstation/debugger/saved_data_csv.h"

namespace workstation::touch {
namespace {

using common::wire::kMaxChannels;

constexpr std::string_view kFirstHeader = ",Baseline";
constexpr std::string_view kRawHeader = "Rawdata";
constexpr std::string_view kFlagsHeader = "KeyFlagSN";
// Two 16-bit counts; their difference.
constexpr std::int32_t kLargestCount = 65535;

// The comma-separated fields of one line; every value the page writes is
// followed by a comma.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}

  // The next field, or nullopt past the end of the line.
  std::optional<std::string_view> Next() {
    // After a trailing comma the empty last field is still returned once: "1,2," gives "1", "2",
    // "" and then nullopt.
    if (done_) return std::nullopt;
    const auto comma = rest_.find(',');
    const std::string_view field = rest_.substr(0, comma);
    if (comma == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(comma + 1);
    }
    return field;
  }
  [[nodiscard]] bool done() const { return done_; }

 private:
  std::string_view rest_;
  bool done_ = false;
};

std::optional<std::int64_t> Integer(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text and any text with characters after the number, such as "12a", are refused;
  // from_chars also takes no leading '+' or spaces.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "0x%08x".
std::optional<std::uint32_t> KeyFlags(std::string_view text) {
  constexpr std::string_view kPrefix = "0x";
  constexpr std::size_t kDigits = 8;
  // Exactly "0x" and eight hex digits, so "0x1" is refused; from_chars base 16 takes upper- and
  // lower-case digits.
  if (text.size() != kPrefix.size() + kDigits || !text.starts_with(kPrefix)) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + kPrefix.size(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the file line by line, the line number kept for its messages.
class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

  std::optional<Recording> Read(std::string& error);

 private:
  std::optional<std::string_view> NextLine();
  bool Fail(std::string_view what) {
    // line_number_ is still 0 only when no line was read, so an empty text gets the message
    // without a line number.
    error_ = line_number_ == 0 ? std::string(what) : fmt::format("line {}: {}", line_number_, what);
    return false;
  }
  // The two header lines from the first one, `line`.
  bool Headers(std::string_view line, Recording& recording);
  bool Record(std::string_view line, Recording& recording);
  // `count` values of a block into `values`, each within [min, max].
  bool Values(Fields& fields, std::int32_t* values, int count, std::int32_t min, std::int32_t max,
              std::string_view block);

  std::string_view rest_;
  std::size_t line_number_ = 0;
  std::string error_;
};

std::optional<std::string_view> Reader::NextLine() {
  // Blank lines are skipped but still counted, so messages carry the file's own line numbers.
  while (!rest_.empty()) {
    const auto end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    // A last line without a newline takes the rest of the text.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++line_number_;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) return line;
  }
  return std::nullopt;
}

// Counting: a line whose fields after ",Baseline" are "", "", "" and then "Rawdata" gives 3 - 1 =
// 2 channels; with no "Rawdata" the count runs to the end of the line.
bool Reader::Headers(std::string_view line, Recording& recording) {
  // ",Baseline" and one empty field per channel before ",Rawdata".
  Fields fields(line.substr(kFirstHeader.size()));
  int channels = 0;
  for (auto field = fields.Next(); field && *field != kRawHeader; field = fields.Next()) ++channels;
  --channels;  // the field the comma after "Baseline" opens
  if (channels < 1 || channels > static_cast<int>(kMaxChannels)) return Fail("not a saved debug run's header");
  const bool key_flags = line.ends_with(kFlagsHeader);
  // The expected text holds both lines, each ending in CR LF; the second line is compared without
  // its CR LF, which NextLine has already stripped.
  const std::string expected = debugger::SavedDataHeaders(channels, key_flags);
  const auto first_end = expected.find("\r\n");
  const auto second = NextLine();
  if (line != std::string_view(expected).substr(0, first_end) || !second ||
      *second != std::string_view(expected).substr(first_end + 2, expected.size() - first_end - 4)) {
    return Fail("not a saved debug run's header");
  }
  // A second header pair drops the records of the earlier copy, so only the last copy stays.
  recording.records.Clear(channels);
  recording.key_flags = key_flags;
  return true;
}

bool Reader::Values(Fields& fields, std::int32_t* values, int count, std::int32_t min, std::int32_t max,
                    std::string_view block) {
  for (int i = 0; i < count; ++i) {
    const auto field = fields.Next();
    const auto value = field ? Integer(*field) : std::nullopt;
    if (!value || *value < min || *value > max) {
      return Fail(
          fmt::format("{} of channel {}: '{}' is no count from {} to {}", block, i, field.value_or(""), min, max));
    }
    // The value was checked against [min, max] above, so it fits in int32.
    values[i] = static_cast<std::int32_t>(*value);
  }
  return true;
}

bool Reader::Record(std::string_view line, Recording& recording) {
  const int channels = recording.records.channels();
  Fields fields(line);
  const auto number = fields.Next();
  // The first Next on a new Fields always yields a field. Records must be numbered 0, 1, 2… in
  // order, and after a new header they start again at 0.
  if (Integer(*number) != static_cast<std::int64_t>(recording.records.size())) {
    return Fail(fmt::format("record number '{}' where {} was due", *number, recording.records.size()));
  }
  debugger::FrameRecord record;
  // The field between two blocks must be present and empty; a missing field (nullopt) does not
  // equal the empty string_view and so fails too.
  const auto gap = [&] { return fields.Next() == std::string_view() || Fail("a block does not end where it should"); };
  if (!Values(fields, record.baseline.data(), channels, 0, kLargestCount, "baseline") || !gap() ||
      !Values(fields, record.raw.data(), channels, 0, kLargestCount, "raw value") || !gap() ||
      !Values(fields, record.differ.data(), channels, -kLargestCount, kLargestCount, "differ")) {
    return false;
  }
  if (recording.key_flags) {
    const auto flags = fields.Next().value_or("");
    const auto value = KeyFlags(flags);
    if (!value) return Fail(fmt::format("'{}' is no key-flag word", flags));
    record.key_flags = *value;
  }
  // The trailing comma leaves exactly one empty field and then the end: a line ending
  // "…,0x00000001," passes, while one ending "…,0x00000001,5" or ",," fails.
  if (fields.Next() != std::string_view() || !fields.done()) return Fail("more values than the header names");
  recording.records.Append(record);
  return true;
}

std::optional<Recording> Reader::Read(std::string& error) {
  Recording recording;
  auto line = NextLine();
  // The first nonblank line must be a header, or the text is refused.
  bool good = line && line->starts_with(kFirstHeader) ? Headers(*line, recording) : Fail("no saved debug run's header");
  while (good && (line = NextLine())) {
    // A header line later in the text starts the records afresh.
    good = line->starts_with(kFirstHeader) ? Headers(*line, recording) : Record(*line, recording);
  }
  if (!good) {
    error = error_;
    return std::nullopt;
  }
  return recording;
}

}  // namespace

std::optional<Recording> ParseRecording(std::string_view text, std::string& error) { return Reader(text).Read(error); }

// A file that cannot be read gets a message without a line number; a parse error gets the file's
// name put in front of it.
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error) {
  const auto contents = common::files::ReadWholeFile(file);
  if (contents.status != common::files::FileContents::Status::kRead) {
    error = common::files::Utf8Of(file) + ": cannot be read";
    return std::nullopt;
  }
  auto recording = ParseRecording(contents.bytes, error);
  if (!recording) error = common::files::Utf8Of(file) + ": " + error;
  return recording;
}

}  // namespace workstation::touch
