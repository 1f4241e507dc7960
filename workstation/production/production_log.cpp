/*
 * Formats production records as CSV or JSON-lines text and appends them to a log whose file
 * extension picks the format. Open accepts only a path that LogFormatOf recognises. Append builds
 * one line with CsvLine or JsonLine and hands it to AppendRecord; for CSV it also passes the
 * header line. Both formats use the same column names and the same helpers for time, checksum,
 * configuration bytes and elapsed time, so a record carries the same values in either file.
 */
#include "workstation/production/production_log.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "common/files/record_append.h"
#include "common/files/utf8_path.h"
#include "common/text/ascii_case.h"

namespace workstation::production {
namespace {

// The CSV's column order, which must match the field order in CsvLine. The fields array there is
// sized from this list, so extra fields fail to compile and missing ones become empty trailing
// fields.
constexpr std::array kColumns = {"time_utc", "adapter", "ic_type", "chip",    "image",
                                 "checksum", "config",  "outcome", "failure", "elapsed_s"};

// ISO 8601 in UTC with milliseconds: sorts as text, and a spreadsheet reads it.
std::string UtcText(std::chrono::system_clock::time_point time) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
  // Example: a time 12:00:01.2345 floors to 12:00:01 plus 234 ms, giving "…T12:00:01.234Z".
  const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(time - seconds).count();
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", seconds, milliseconds);
}

// "A5 3C": with its spaces a spreadsheet keeps "00 12" as text instead of reading a number.
std::string ConfigText(const std::vector<std::uint8_t>& config) {
  std::string text;
  // The separator goes only before the second and later bytes, so {0xA5, 0x3C} gives "A5 3C" and
  // an empty vector gives an empty field.
  for (const std::uint8_t byte : config) text += fmt::format("{}{:02X}", text.empty() ? "" : " ", byte);
  return text;
}

// Example: 0x1234 becomes "0x00001234".
std::string ChecksumText(std::uint32_t checksum) { return fmt::format("0x{:08X}", checksum); }

// Example: 1.23456 s becomes "1.235".
std::string ElapsedText(double seconds) { return fmt::format("{:.3f}", seconds); }

// A field in double quotes when it holds what would end it, its quotes doubled.
std::string CsvField(std::string_view text) {
  // Example: a"b,c becomes "a""b,c" inside quotes. Only free text goes through here; the other
  // formatted fields cannot hold these characters.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::string_view OutcomeName(WriteOutcome outcome) {
  constexpr std::string_view kNames[] = {"succeeded", "failed", "timed-out", "lost", "interrupted"};
  // Indexed by the enum's value, so this list must follow WriteOutcome's declaration order.
  return kNames[static_cast<int>(outcome)];
}

std::optional<LogFormat> LogFormatOf(const std::filesystem::path& path) {
  // Lower-cased first, so "RUN.CSV" is also CSV. A name without an extension gives an empty string
  // and nullopt.
  const std::string extension = common::text::ToLowerAscii(common::files::Utf8Of(path.extension()));
  if (extension == ".csv") return LogFormat::kCsv;
  if (extension == ".jsonl" || extension == ".json" || extension == ".ndjson") return LogFormat::kJsonLines;
  return std::nullopt;
}

// A CR LF ends the header line, just as CsvLine ends each record.
std::string CsvHeader() { return fmt::format("\xEF\xBB\xBF{}\r\n", fmt::join(kColumns, ",")); }

// Lines end in CR LF, as spreadsheets write them.
std::string CsvLine(const ProductionRecord& record) {
  const std::array<std::string, kColumns.size()> fields = {
      UtcText(record.started),        CsvField(record.adapter),
      std::to_string(record.IC_type), CsvField(record.chip),
      CsvField(record.image),         ChecksumText(record.checksum),
      ConfigText(record.config),      std::string(OutcomeName(record.outcome)),
      CsvField(record.failure),       ElapsedText(record.elapsed_s)};
  return fmt::format("{}\r\n", fmt::join(fields, ","));
}

std::string JsonLine(const ProductionRecord& record) {
  // Numbers stay numbers here; the elapsed time is rounded to milliseconds, matching the three
  // decimals of the CSV, e.g. 1.23456 becomes 1.235.
  const nlohmann::json line{{"time_utc", UtcText(record.started)},
                            {"adapter", record.adapter},
                            {"ic_type", record.IC_type},
                            {"chip", record.chip},
                            {"image", record.image},
                            {"checksum", ChecksumText(record.checksum)},
                            {"config", ConfigText(record.config)},
                            {"outcome", OutcomeName(record.outcome)},
                            {"failure", record.failure},
                            {"elapsed_s", std::round(record.elapsed_s * 1000) / 1000}};
  // Replaced, not refused: a damaged path must not cost the record.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

std::optional<ProductionLog> ProductionLog::Open(const std::filesystem::path& path, std::string& error) {
  const auto format = LogFormatOf(path);
  if (!format) {
    error = "production log " + common::files::Utf8Of(path) + ": the name must end in .csv or .jsonl";
    return std::nullopt;
  }
  return ProductionLog(path, *format);
}

std::string ProductionLog::Append(const ProductionRecord& record) const {
  const bool csv = format_ == LogFormat::kCsv;
  // A JSON-lines log has no header, so an empty one is passed.
  return common::files::AppendRecord(path_, csv ? CsvHeader() : "", csv ? CsvLine(record) : JsonLine(record));
}

}  // namespace workstation::production
