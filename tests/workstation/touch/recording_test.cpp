// Saved debug runs read back: both column layouts, written out by hand as
// the page lays them down, the page's own files, and what is refused.
#include "workstation/touch/recording.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "workstation/debugger/saved_data_csv.h"

namespace workstation::touch {
namespace {

// Two channels of IC_type 5: baselines, a gap, raw values, a gap, differ, key flags.
constexpr std::string_view kWithFlags =
    ",Baseline,,,Rawdata,,,Differ,,KeyFlagSN\r\n"
    "No.,Ch0,Ch1,,Ch0,Ch1,,Ch0,Ch1,--\r\n"
    "0,2000,2010,,2003,2310,,3,300,0x00000002,\r\n"
    "1,2000,2010,,1998,2011,,-2,1,0x00000000,\r\n";
// Three channels of IC_type 12 (no key-flag column), with differ = baseline − raw.
constexpr std::string_view kWithoutFlags =
    ",Baseline,,,,Rawdata,,,,Differ\r\n"
    "No.,Ch0,Ch1,Ch2,,Ch0,Ch1,Ch2,,Ch0,Ch1,Ch2,\r\n"
    "0,2000,2010,2020,,1700,2011,2019,,300,-1,1,\r\n";

// Builds an expected record: the vectors fill the front of the fixed channel arrays and the other
// slots keep a default FrameRecord's values, which a parse of fewer channels must leave too.
debugger::FrameRecord Record(std::vector<int> baseline, std::vector<int> raw, std::vector<int> differ,
                             std::uint32_t flags) {
  debugger::FrameRecord record;
  std::copy(baseline.begin(), baseline.end(), record.baseline.begin());
  std::copy(raw.begin(), raw.end(), record.raw.begin());
  std::copy(differ.begin(), differ.end(), record.differ.begin());
  record.key_flags = flags;
  return record;
}

// Copies each record through size() and operator[] so that whole runs can be compared with ==.
std::vector<debugger::FrameRecord> All(const debugger::RecordList& records) {
  std::vector<debugger::FrameRecord> all;
  for (std::size_t i = 0; i < records.size(); ++i) all.push_back(records[i]);
  return all;
}

// Drops every carriage return so each fixture can also be read with LF line endings.
std::string WithLf(std::string_view text) {
  std::string lf;
  for (const char c : text) {
    if (c != '\r') lf += c;
  }
  return lf;
}

TEST(Recording, ReadsBothLayouts) {
  for (const bool crlf : {true, false}) {
    std::string error;
    const auto flagged = ParseRecording(crlf ? std::string(kWithFlags) : WithLf(kWithFlags), error);
    ASSERT_TRUE(flagged) << error;
    EXPECT_TRUE(flagged->key_flags);
    // With a key-flag column the touches come from the flags; without one they come from the
    // detection level.
    EXPECT_EQ(flagged->touched_by(), TouchedBy::kKeyFlags);
    EXPECT_EQ(flagged->records.channels(), 2);
    EXPECT_EQ(All(flagged->records), (std::vector{Record({2000, 2010}, {2003, 2310}, {3, 300}, 2),
                                                  Record({2000, 2010}, {1998, 2011}, {-2, 1}, 0)}));

    const auto plain = ParseRecording(crlf ? std::string(kWithoutFlags) : WithLf(kWithoutFlags), error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->key_flags);
    EXPECT_EQ(plain->touched_by(), TouchedBy::kDetectionLevel);
    EXPECT_EQ(plain->records.channels(), 3);
    EXPECT_EQ(All(plain->records), (std::vector{Record({2000, 2010, 2020}, {1700, 2011, 2019}, {300, -1, 1}, 0)}));
  }
}

TEST(Recording, ReadsWhatThePageWrites) {
  for (const int IC_type : {1, 5, 12}) {
    debugger::RecordList records;
    // The run holds 32 channels, and each frame fills all of them.
    records.Clear(32);
    for (int k = 0; k < 3; ++k) {
      debugger::FrameRecord record;
      for (std::size_t i = 0; i < 32; ++i) {
        // The values reach the edges of the accepted ranges: baselines 60000 to 60031, raw 65535
        // down to 65533, and the middle frame's differ down to 0 - 16 - 65000 = -65016, above the
        // -65535 floor.
        record.baseline[i] = 60000 + static_cast<int>(i);
        record.raw[i] = 65535 - k;
        record.differ[i] = static_cast<int>(i) - 16 - 65000 * (k == 1);
      }
      // Only type 5 gets a key-flag column; its words shift right by k, giving 0xFFFFFFFF,
      // 0x7FFFFFFF and 0x3FFFFFFF, while the other types carry 0.
      record.key_flags = IC_type == 5 ? 0xFFFFFFFFU >> k : 0;
      records.Append(record);
    }
    std::string error;
    // A round trip: the page's own writer output, for one chip of each layout, must parse back to
    // the same records.
    const auto recording = ParseRecording(debugger::SavedDataCsv(records, IC_type), error);
    ASSERT_TRUE(recording) << IC_type << ": " << error;
    EXPECT_EQ(recording->key_flags, IC_type == 5);
    EXPECT_EQ(All(recording->records), All(records)) << IC_type;
  }
}

TEST(Recording, AnAppendedSecondSaveReplacesTheFirst) {
  // The second header starts the numbering again at 0, so the first copy's records are dropped,
  // and record 2 follows the second copy's records 0 and 1.
  const std::string appended = std::string(kWithFlags) + std::string(kWithFlags) + "2,1,2,,3,4,,2,2,0x00000003,\r\n";
  std::string error;
  const auto recording = ParseRecording(appended, error);
  ASSERT_TRUE(recording) << error;
  ASSERT_EQ(recording->records.size(), 3U) << "records 0 and 1 again, then 2";
  EXPECT_EQ(recording->records[2], Record({1, 2}, {3, 4}, {2, 2}, 3));
}

TEST(Recording, RefusesWhatThePageDoesNotWrite) {
  // The two header lines, cut off before the first record.
  const std::string header(kWithFlags.substr(0, kWithFlags.find("0,2000")));
  struct Case {
    const char* name;
    std::string text;
    std::string_view error;
  };
  // Errors name the line, counted from 1; empty text has no line, so its message has no prefix. A
  // missing value shifts the gap into channel 1's baseline slot, which reads as ''. Key flags must
  // use the 0x-prefixed form, so a plain 2 is refused.
  const Case cases[] = {
      {"empty", "", "no saved debug run's header"},
      {"another CSV", "a,b,c\r\n1,2,3\r\n", "line 1: no saved debug run's header"},
      {"second header of another count", ",Baseline,,,Rawdata,,,Differ,,KeyFlagSN\r\nNo.,Ch0,Ch1,Ch2,\r\n",
       "line 2: not a saved debug run's header"},
      {"no channels", ",Baseline,Rawdata,Differ\r\nNo.,,,\r\n", "line 1: not a saved debug run's header"},
      {"record out of turn", header + "1,2000,2010,,2003,2310,,3,300,0x00000002,\r\n",
       "line 3: record number '1' where 0 was due"},
      {"baseline out of range", header + "0,70000,2010,,2003,2310,,3,300,0x00000002,\r\n",
       "line 3: baseline of channel 0: '70000' is no count from 0 to 65535"},
      {"not a number", header + "0,2000,2010,,2003,x,,3,300,0x00000002,\r\n",
       "line 3: raw value of channel 1: 'x' is no count from 0 to 65535"},
      {"differ out of range", header + "0,2000,2010,,2003,2310,,-65536,300,0x00000002,\r\n",
       "line 3: differ of channel 0: '-65536' is no count from -65535 to 65535"},
      {"a value short", header + "0,2000,,2003,2310,,3,300,0x00000002,\r\n",
       "line 3: baseline of channel 1: '' is no count from 0 to 65535"},
      {"bad key flags", header + "0,2000,2010,,2003,2310,,3,300,2,\r\n", "line 3: '2' is no key-flag word"},
      {"a value too many", header + "0,2000,2010,,2003,2310,,3,300,0x00000002,7,\r\n",
       "line 3: more values than the header names"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseRecording(c.text, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(Recording, ReadRecordingNamesTheFile) {
  test_support::TempDir dir;
  std::string error;
  // A file name with non-ASCII characters is written and read back.
  ASSERT_TRUE(ReadRecording(dir.Write("运行.csv", kWithoutFlags), error)) << error;
  EXPECT_FALSE(ReadRecording(dir / "missing.csv", error));
  // The file's UTF-8 path starts every error, whether the file can't be read or its text is
  // refused.
  EXPECT_EQ(error, dir.Utf8("missing.csv") + ": cannot be read");
  EXPECT_FALSE(ReadRecording(dir.Write("bad.csv", "x\r\n"), error));
  EXPECT_EQ(error, dir.Utf8("bad.csv") + ": line 1: no saved debug run's header");
}

}  // namespace
}  // namespace workstation::touch
