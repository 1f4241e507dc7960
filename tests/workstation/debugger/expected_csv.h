#pragma once

// The saved-data file a Pause must write for the frames a run received,
// built from the file's layout: two header lines, then per record its
// number, the baselines, an empty column, the raw values, an empty column,
// the differ values and, for IC_type 3..9 only, the key flags.

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/sent_frames.h"

namespace debugger_test {

inline std::string ExpectedCsv(const std::vector<test_support::SentFrame>& frames, int IC_type, int channels) {
  const bool key_flags = IC_type >= 3 && IC_type <= 9;
  const std::string commas(static_cast<std::size_t>(channels), ',');
  std::string names;
  for (int channel = 0; channel < channels; ++channel) names += "Ch" + std::to_string(channel) + ",";
  std::string csv = ",Baseline" + commas + ",Rawdata" + commas + ",Differ" + (key_flags ? commas + "KeyFlagSN" : "") +
                    "\r\n" + "No.," + names + "," + names + "," + names + (key_flags ? "--" : "") + "\r\n";
  const auto values = [](const std::vector<int>& column) {
    std::string text;
    for (const int value : column) text += std::to_string(value) + ",";
    return text;
  };
  for (std::size_t record = 0; record < frames.size(); ++record) {
    const test_support::SentFrame& frame = frames[record];
    csv += std::to_string(record) + "," + values(frame.baseline) + "," + values(frame.raw) + "," +
           values(test_support::Differ(frame, IC_type));
    if (key_flags) {
      char flags[16];
      std::snprintf(flags, sizeof flags, "0x%08x,", static_cast<unsigned>(frame.key_flags));
      csv += flags;
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace debugger_test
