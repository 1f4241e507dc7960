#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "workstation/production/production_record.h"

namespace workstation::production {

// The file's extension chooses: ".csv" a spreadsheet's CSV with a header
// line, ".jsonl" (or ".json", ".ndjson") one JSON object a line.
enum class LogFormat { kCsv, kJsonLines };
[[nodiscard]] std::optional<LogFormat> LogFormatOf(const std::filesystem::path& path);

// The CSV's first line (after a UTF-8 byte order mark, so that a spreadsheet
// reads the Chinese failure texts right) and one record as a CSV line.
[[nodiscard]] std::string CsvHeader();
[[nodiscard]] std::string CsvLine(const ProductionRecord& record);
[[nodiscard]] std::string JsonLine(const ProductionRecord& record);

// The log of a production line's one-click writes, which any number of
// sessions and processes append to at once (see common::files::AppendRecord).
class ProductionLog {
 public:
  // nullopt with `error` set for a file whose extension names no format.
  static std::optional<ProductionLog> Open(const std::filesystem::path& path, std::string& error);

  // Empty on success, else why the record is not in the file.
  [[nodiscard]] std::string Append(const ProductionRecord& record) const;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  ProductionLog(std::filesystem::path path, LogFormat format) : path_(std::move(path)), format_(format) {}

  std::filesystem::path path_;
  LogFormat format_;
};

}  // namespace workstation::production
