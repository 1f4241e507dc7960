#pragma once

#include <array>
#include <string_view>

// What the debug page says and the texts its controls take. The page has
// Chinese texts only.
namespace workstation::debugger::texts {

// Button 1180.
inline constexpr std::string_view kStart = "开始调试";
inline constexpr std::string_view kStop = "停止调试";
// Button 1181.
inline constexpr std::string_view kPause = "暂停显示";
inline constexpr std::string_view kContinue = "继续显示";
// Button 1252.
inline constexpr std::string_view kSelectNone = "通道全不选";
inline constexpr std::string_view kSelectAll = "通道全选";

// Status text (static 1186).
inline constexpr std::string_view kFramesGood = "正确";
inline constexpr std::string_view kFrameError = "帧错";

// Link label (static 1188).
inline constexpr std::string_view kSerialLink = "COM Baud";
inline constexpr std::string_view kIicLink = "IIC";

// A Y range whose lower limit is not below its upper limit refuses Start.
inline constexpr std::string_view kBaselineLimits = "请确保Baseline的下限值小于上限值！";
inline constexpr std::string_view kRawdataLimits = "请确保Rawdata的下限值小于上限值！";
inline constexpr std::string_view kDifferLimits = "请确保Differ的下限值小于上限值！";

// The run handshake.
inline constexpr std::string_view kInternalSupplyFailed = "内部电压选择失败!";
inline constexpr std::string_view kExternalSupplyMissing = "选择了外部电源，但外部并未提供，请确认外部电源工作状态!";
inline constexpr std::string_view kIicLinkFailed = "目标机与编程器IIC通信失败!";
inline constexpr std::string_view kSerialLinkFailed = "目标机与编程器匹配串口波特率不成功!";
inline constexpr std::string_view kTimeout = "USB通信超时!请将调试烧录器重启并重新建立通信!";

// A channel threshold out of its byte.
inline constexpr std::string_view kThresholdRange = "请输入0-255之间整数";

// Graph titles, which also name the data-kind radio buttons.
inline constexpr std::string_view kBaseline = "Baseline";
inline constexpr std::string_view kRawdata = "Rawdata";
inline constexpr std::string_view kDiffer = "Differ";

// The page's other controls.
inline constexpr std::string_view kGraphsTab = "曲线图";
inline constexpr std::string_view kDataTab = "数据表";
inline constexpr std::string_view kParametersGroup = "参数";
inline constexpr std::string_view kYLimitsGroup = "Y坐标设置";
inline constexpr std::string_view kSupplyGroup = "调试电压";
inline constexpr std::string_view kStatusGroup = "通信状态";
inline constexpr std::string_view kLinkGroup = "通信参数";
inline constexpr std::string_view kChannelCount = "通道数";
inline constexpr std::string_view kSaveSettings = "保存设置";
inline constexpr std::string_view kModify = "修改";
inline constexpr std::string_view kSaveData = "保存数据";
// The supply radio buttons, by the value each stores.
inline constexpr std::array<std::string_view, 3> kSupplies = {"内部3V", "内部5V", "外部供电"};
// The Y-limit edits, by graph: lower, then upper limit.
inline constexpr std::array<std::array<std::string_view, 2>, 3> kYLimitLabels = {{
    {"Baseline_Ymin", "Baseline_Ymax"},
    {"Rawdata_Ymin", "Rawdata_Ymax"},
    {"Differ_Ymin", "Differ_Ymax"},
}};

// The parameters table: column 0's title, and its rows in order.
inline constexpr std::string_view kParametersColumn = "Parameters";
inline constexpr std::array<std::string_view, 6> kParametersRowNames = {"Channel", "Baseline",  "Rawdata",
                                                                        "Differ",  "KeyFlagSN", "Color"};

}  // namespace workstation::debugger::texts
