/*
 * Fixed message texts for the hex and binary readers, as string views over literals with static
 * storage, so none of them can dangle.
 */
#pragma once

#include <string_view>

namespace common::hex::texts {

inline constexpr std::string_view kHexOpenError = "文件打开错误！";
inline constexpr std::string_view kNotHexFile = "文件不是HEX文件！";
inline constexpr std::string_view kBeyond64K = "不支持超过64K的文件!";
inline constexpr std::string_view kRecordChecksumError = "打开的文件校验有错误！";
inline constexpr std::string_view kBinOpenError = "Bin文件打开错误!";

}  // namespace common::hex::texts
