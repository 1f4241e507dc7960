#pragma once

#include <string_view>

// What the updater's window says. The updater has no English texts.
namespace updater::core::texts {

// The window.
inline constexpr std::string_view kCaption = "固件升级软件-V1.3";
inline constexpr std::string_view kOpenFileButton = "打开文件";
inline constexpr std::string_view kUpdateButton = "更新固件";
inline constexpr std::string_view kMessagesTab = "操作信息";
inline constexpr std::string_view kImageTab = "待更新程序";
// The Open dialog's filter: description, then the pattern.
inline constexpr std::string_view kOpenFilterDescription = "Bin文件（*.bin)";
inline constexpr std::string_view kOpenFilterPattern = "*.bin";
inline constexpr std::string_view kAboutMenu = "关于固件升级软件(&A)...";
inline constexpr std::string_view kAboutText = "固件升级软件 V1.3";
// Closing while an update runs leaves the adapter in its bootloader, which
// takes a new update as it takes the first.
inline constexpr std::string_view kCloseDuringUpdate =
    "固件正在更新。现在关闭将中止更新，适配器会停留在引导程序中，之后再次更新固件即可完成。\n确定要关闭吗？";

// Connection.
inline constexpr std::string_view kDeviceFound = "发现USB设备!";
inline constexpr std::string_view kConnected = "建立通信成功!";
inline constexpr std::string_view kDeviceRemoved = "设备已移除!";
inline constexpr std::string_view kTimeout = "等待数据超时,将重新建立通信!";
// A text of our own: two updaters on one bootloader would
// interleave their commands, so the second leaves it alone and says why.
inline constexpr std::string_view kBootloaderBusy = "USB设备正被另一个固件升级程序使用!";

// Opening an image.
inline constexpr std::string_view kImageOpened = "打开文件共%d字节";
inline constexpr std::string_view kImageRefused = "暂不支持超过64k的文件！";

// The update.
inline constexpr std::string_view kThreadFailed = "更新APP线程创建失败!";
inline constexpr std::string_view kErased = "擦除芯片完成!";
inline constexpr std::string_view kUpdateStart = "开始更新固件：";
inline constexpr std::string_view kWriteBytes = "写入%d字节……";
inline constexpr std::string_view kUpdateFailed = "更新固件出错,请重新操作!";
inline constexpr std::string_view kUpdateDone = "更新固件完成,准备执行固件程序!";

}  // namespace updater::core::texts
