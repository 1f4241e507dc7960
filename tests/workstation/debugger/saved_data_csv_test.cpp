// The saved-data file: its name from the time at UTC+8 and its lines.
#include "workstation/debugger/saved_data_csv.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace workstation::debugger {
namespace {

using std::chrono::system_clock;

// Builds a UTC time point from calendar fields, so each case can be written as a readable date and
// time.
system_clock::time_point Utc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  const std::chrono::sys_days date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
  return date + std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second);
}

// The name is the UTC time plus eight hours, written as year-month-day-hour-minute-second with no
// zero padding and followed by -SaveData.csv. The shift may cross a day, month or year boundary.
TEST(SavedDataCsv, FileNameIsTheTimeAtUtcPlusEightWithoutLeadingZeros) {
  struct Case {
    system_clock::time_point utc;
    const char* name;
  };
  for (const auto& [utc, name] : {
           // 6:07:09 UTC plus 8 h is 14:07:09, giving 2018-5-3-14-7-9. 2020-2-28 16:00 UTC becomes
           // 2020-2-29 0:00, a leap day.
           Case{Utc(2018, 5, 3, 6, 7, 9), "2018-5-3-14-7-9-SaveData.csv"},
           Case{Utc(2018, 12, 31, 23, 30, 0), "2019-1-1-7-30-0-SaveData.csv"},  // next year's date at 7 h 30
           Case{Utc(2020, 2, 28, 16, 0, 0), "2020-2-29-0-0-0-SaveData.csv"},
           Case{Utc(2021, 10, 10, 15, 59, 59), "2021-10-10-23-59-59-SaveData.csv"},
       }) {
    // Adding 999 ms checks that the fraction of a second is dropped and not rounded up into the
    // next second.
    EXPECT_EQ(SavedDataFileName(utc + std::chrono::milliseconds(999)), name);
  }
}

// Builds a two-channel record with baselines base and base+1 and both raw values base+10. The
// differs are 10 and, after the override below, -7.
FrameRecord Record(std::int32_t base, std::uint32_t key_flags) {
  FrameRecord record;
  for (std::size_t i = 0; i < 2; ++i) {
    record.baseline[i] = base + static_cast<std::int32_t>(i);
    record.raw[i] = base + 10;
    record.differ[i] = 10 - static_cast<std::int32_t>(i);
  }
  // Overriding differ[1] puts a negative value into the expected lines.
  record.differ[1] = -7;
  record.key_flags = key_flags;
  return record;
}

// Both records give the same lines for every IC_type tried. The key flag column and its "--"
// header appear only for 3 and 9, the ends of the range, and the flags print as 0x followed by
// eight zero-padded hex digits.
TEST(SavedDataCsv, KeyFlagColumnOnlyForIcTypesThreeToNine) {
  RecordList records;
  // Clear(2) sets the channel count, so each of the three value groups holds two columns.
  records.Clear(2);
  records.Append(Record(2000, 0x80000001));
  records.Append(Record(1990, 0));
  const std::string without_flags =
      ",Baseline,,,Rawdata,,,Differ\r\n"
      "No.,Ch0,Ch1,,Ch0,Ch1,,Ch0,Ch1,\r\n"
      "0,2000,2001,,2010,2010,,10,-7,\r\n"
      "1,1990,1991,,2000,2000,,10,-7,\r\n";
  const std::string with_flags =
      ",Baseline,,,Rawdata,,,Differ,,KeyFlagSN\r\n"
      "No.,Ch0,Ch1,,Ch0,Ch1,,Ch0,Ch1,--\r\n"
      "0,2000,2001,,2010,2010,,10,-7,0x80000001,\r\n"
      "1,1990,1991,,2000,2000,,10,-7,0x00000000,\r\n";
  for (const int IC_type : {0, 2, 10, 13}) EXPECT_EQ(SavedDataCsv(records, IC_type), without_flags) << IC_type;
  for (const int IC_type : {3, 9}) EXPECT_EQ(SavedDataCsv(records, IC_type), with_flags) << IC_type;
}

// Writing over an existing file must leave only the new content and no extra file in the
// directory. A path inside a directory that does not exist must return a non-empty error text.
TEST(SavedDataCsv, WrittenThroughATemporaryFileThatReplacesAnOlderOne) {
  test_support::TempDir dir;
  RecordList records;
  records.Clear(1);
  records.Append(Record(5, 0));
  const auto file = dir.Write("2018-5-3-14-7-9-SaveData.csv", "older");
  ASSERT_EQ(WriteSavedData(file, records, 1), "");
  EXPECT_EQ(test_support::ReadFile(file), ",Baseline,,Rawdata,,Differ\r\nNo.,Ch0,,Ch0,,Ch0,\r\n0,5,,15,,10,\r\n");
  // The replaced file must be the only entry in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file is left";
  EXPECT_NE(WriteSavedData(dir / "missing" / "x.csv", records, 1), "") << "a failure is reported";
}

}  // namespace
}  // namespace workstation::debugger
