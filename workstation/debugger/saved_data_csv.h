#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "workstation/debugger/record_list.h"

namespace workstation::debugger {

// "2018-5-3-14-7-9-SaveData.csv": year, month, day, hour, minute and second
// of `now` at UTC+8, without leading zeros.
[[nodiscard]] std::string SavedDataFileName(std::chrono::system_clock::time_point now);

// `folder` / SavedDataFileName(now), or, when a file of that name is there
// (a run that ended in the same second), the first of "..SaveData_2.csv",
// "..SaveData_3.csv", ... that is free.
[[nodiscard]] std::filesystem::path FreeSavedDataPath(const std::filesystem::path& folder,
                                                      std::chrono::system_clock::time_point now);

// The two header lines of a file of `channels` channels, with or without
// the key-flag column; each ends in CR LF.
[[nodiscard]] std::string SavedDataHeaders(int channels, bool key_flags);

// The whole file: two header lines, then one line per record numbered from
// 0, with baselines, raw values and differ values in blocks of the records'
// channel count, and the key flags for IC_type 3..9; lines end in CR LF.
[[nodiscard]] std::string SavedDataCsv(const RecordList& records, int IC_type);

// Writes the file through a temporary file; returns what failed, empty on success.
std::string WriteSavedData(const std::filesystem::path& file, const RecordList& records, int IC_type);

}  // namespace workstation::debugger
