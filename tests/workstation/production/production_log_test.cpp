/*
 * Checks the production log's two record formats and its files: which file extensions pick CSV or
 * JSON Lines, how one record is encoded in each format, and that records appended through
 * ProductionLog::Open read back in order. Failed() builds one record whose image name holds a
 * comma and double quotes and whose failure text is non-ASCII, so both encoders must escape it.
 * The append test copies that record and turns the copy into a success with an empty failure
 * field.
 */
#include "workstation/production/production_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "tests/support/csv_records.h"
#include "tests/support/temp_dir.h"

namespace workstation::production {
namespace {

using namespace std::chrono_literals;

// 2026-12-17 03:04:05.678 UTC.
constexpr std::chrono::sys_days kDay = std::chrono::year{2026} / 12 / 17;
// The milliseconds are kept so the expected timestamps show three fractional digits followed by Z.
const std::chrono::system_clock::time_point kStarted = kDay + 3h + 4min + 5s + 678ms;

// elapsed_s has five decimals so both formats can be seen rounding it to three: 1.23456 becomes
// 1.235.
ProductionRecord Failed() {
  return {.started = kStarted,
          .adapter = "tcp:127.0.0.1:5750",
          .IC_type = 10,
          .chip = "ZQ4905",
          .image = "fw, \"final\".hex",
          .checksum = 0x0012ABCD,
          .config = {0x00, 0xA5, 0x3C},
          .outcome = WriteOutcome::kFailed,
          .failure = "编程器:写flash crc出错!",
          .elapsed_s = 1.23456};
}

TEST(ProductionLogTest, FormatFollowsTheExtension) {
  struct Case {
    const char* name;
    std::optional<LogFormat> format;
  };
  const Case cases[] = {
      {"line.csv", LogFormat::kCsv},
      {"LINE.CSV", LogFormat::kCsv},
      {"line.jsonl", LogFormat::kJsonLines},
      {"line.json", LogFormat::kJsonLines},
      {"line.ndjson", LogFormat::kJsonLines},
      {"line.txt", std::nullopt},
      {"line", std::nullopt},
  };
  // Matching ignores case, as the upper-case CSV row shows, and .json and .ndjson both map to JSON
  // Lines; any other extension, or none, gives no format.
  for (const Case& c : cases) EXPECT_EQ(LogFormatOf(c.name), c.format) << c.name;
  std::string error;
  // Open refuses a name with no known format, and its error text must name the file.
  EXPECT_FALSE(ProductionLog::Open("line.txt", error));
  EXPECT_NE(error.find("line.txt"), std::string::npos) << error;
}

TEST(ProductionLogTest, CsvRecordsQuoteWhatWouldEndAField) {
  // The image field is quoted with its inner quotes doubled, the checksum is eight upper-case hex
  // digits, the config bytes are space-separated hex pairs, and the line ends in CRLF.
  EXPECT_EQ(CsvLine(Failed()),
            "2026-12-17T03:04:05.678Z,tcp:127.0.0.1:5750,10,ZQ4905,\"fw, \"\"final\"\".hex\",0x0012ABCD,00 A5 3C,"
            "failed,编程器:写flash crc出错!,1.235\r\n");
  // The header names the ten columns the records fill, in the same order, and also ends in CRLF.
  EXPECT_EQ(CsvHeader(),
            "\xEF\xBB\xBFtime_utc,adapter,ic_type,chip,image,checksum,config,outcome,failure,elapsed_s\r\n");
}

TEST(ProductionLogTest, JsonRecordsCarryTheSameFields) {
  const auto line = JsonLine(Failed());
  ASSERT_EQ(line.back(), '\n');
  // find returns the first newline, so matching size() - 1 means the terminator is the only one
  // and no field let a raw line break through.
  ASSERT_EQ(line.find('\n'), line.size() - 1) << "one record, one line";
  const auto record = nlohmann::json::parse(line);
  // The records are compared as parsed JSON, so key order and spacing don't matter; checksum and
  // config stay strings while ic_type and elapsed_s are numbers.
  EXPECT_EQ(record, nlohmann::json::parse(R"({"time_utc": "2026-12-17T03:04:05.678Z", "adapter": "tcp:127.0.0.1:5750",
      "ic_type": 10, "chip": "ZQ4905", "image": "fw, \"final\".hex", "checksum": "0x0012ABCD", "config": "00 A5 3C",
      "outcome": "failed", "failure": "编程器:写flash crc出错!", "elapsed_s": 1.235})"));
}

TEST(ProductionLogTest, AppendedRecordsReadBackInEitherFormat) {
  test_support::TempDir dir;
  std::string error;
  ProductionRecord succeeded = Failed();
  succeeded.outcome = WriteOutcome::kSucceeded;
  succeeded.failure.clear();

  // The failed record is appended before the successful one, so they read back as rows 1 and 2,
  // after header row 0.
  const auto csv = ProductionLog::Open(dir / "line.csv", error);
  ASSERT_TRUE(csv) << error;
  ASSERT_EQ(csv->Append(Failed()), "");
  ASSERT_EQ(csv->Append(succeeded), "");
  const auto rows = test_support::ParseCsv(test_support::ReadFile(dir / "line.csv"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3U);
  EXPECT_EQ((*rows)[0][0], "time_utc");
  EXPECT_EQ((*rows)[1][4], "fw, \"final\".hex");
  EXPECT_EQ((*rows)[1][7], "failed");
  EXPECT_EQ((*rows)[2][7], "succeeded");
  // The success's cleared failure text is written as an empty field, not left out.
  EXPECT_EQ((*rows)[2][8], "");

  const auto json = ProductionLog::Open(dir / "line.jsonl", error);
  ASSERT_TRUE(json) << error;
  ASSERT_EQ(json->Append(Failed()), "");
  ASSERT_EQ(json->Append(succeeded), "");
  // The JSON Lines file is exactly the two encoded lines back to back, so Append writes JsonLine's
  // output unchanged and adds no header.
  EXPECT_EQ(test_support::ReadFile(dir / "line.jsonl"), JsonLine(Failed()) + JsonLine(succeeded)) << "no header";
}

}  // namespace
}  // namespace workstation::production
