#pragma once

#include <string_view>

// What Parcelor's window says. Parcelor has no English texts.
namespace installer::core::texts {

// The install (log lines).
inline constexpr std::string_view kCountingSpace = "正在计算总空间......";
inline constexpr std::string_view kSpaceNeededGiB = "需要空间大小：%.3f G";
inline constexpr std::string_view kSpaceNeededMiB = "需要空间大小：%.3f M";
inline constexpr std::string_view kCopying = "开始根据您的选择拷贝相关文件......";
inline constexpr std::string_view kInstalled = "安装成功，开始使用吧！";
// Not among the original texts: the original reported success whatever happened.
inline constexpr std::string_view kInstallFailed = "安装失败！";
// Not among the original texts either: a folder without TOOLS.INI gets one,
// which is right for a fresh Keil but also what a wrongly chosen folder gets.
inline constexpr std::string_view kToolsIniCreated = "未找到TOOLS.INI，已在所选目录新建：%s";

// Packing.
inline constexpr std::string_view kPackDone = "测试结束！";
inline constexpr std::string_view kTooManyFiles = "文件太多，不干了!";

// The package file (message boxes).
inline constexpr std::string_view kCannotOpenFile = "创建文件对象失败,错误代码:%d";
inline constexpr std::string_view kMapFailed = "Error:Map";

}  // namespace installer::core::texts
