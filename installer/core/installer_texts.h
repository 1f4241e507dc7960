#pragma once

#include <string_view>

// What Parcelor's window says. Parcelor has no English texts.
namespace installer::core::texts {

// The window.
inline constexpr std::string_view kCaption = "Parcelor";
inline constexpr std::string_view kKeilLabel = "请选择Keil所在目录";
inline constexpr std::string_view kBrowseButton = "...";
inline constexpr std::string_view kBrowseTitle = "请选择Keil uVision所在的目录：\r\n    如：\"C:\\Keil\"";
inline constexpr std::string_view kInstallButton = "安装仿真器驱动组件";
inline constexpr std::string_view kPackButton = "打包文件(制作安装包)";
inline constexpr std::string_view kAboutMenu = "关于 Parcelor(&A)...";
inline constexpr std::string_view kAboutText = "Parcelor：把仿真器驱动组件安装到 Keil C51";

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
