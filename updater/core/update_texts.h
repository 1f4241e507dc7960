#pragma once

#include <string_view>

// What the updater's window says. The updater has no English texts.
namespace updater::core::texts {

// Connection.
inline constexpr std::string_view kDeviceFound = "发现USB设备!";
inline constexpr std::string_view kConnected = "建立通信成功!";
inline constexpr std::string_view kDeviceRemoved = "设备已移除!";
inline constexpr std::string_view kTimeout = "等待数据超时,将重新建立通信!";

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
