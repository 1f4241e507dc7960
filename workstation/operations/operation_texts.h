/*
 * Holds the lines the programming operations append to the message list, grouped by the operation
 * that says them. Each TextPair is picked by the page language when it is said; a bare string_view
 * reads the same in both languages. Many entries are printf-style formats filled by Format, so the
 * number and type of their conversions must match what the callers pass. The line said just before
 * a failure is kept as that failure's text, so changing the wording here also changes what a
 * failed operation reports.
 */
#pragma once

#include <string_view>

#include "common/text/language.h"

// What the programming page says while it runs the adapter's operations.
// A pair without an English text is shown in Chinese in both languages.
namespace workstation::operations::texts {

using common::text::TextPair;

// Connection.
inline constexpr TextPair kNoDevice{"无USB设备!", "NO USB Device!"};
// Said on ST_DEVICE_FOUND, just before the version request goes out.
inline constexpr TextPair kDeviceFound{"发现USB设备!", "Find USB Device!"};
// After kVersionOk the programming buttons are enabled; after kVersionBad they are disabled.
inline constexpr TextPair kVersionOk{"与下位机USB通信建立成功!", "USB Communication Succeed!"};
inline constexpr TextPair kVersionBad{"下位机版本错误，请使用正确的版本!", "Board Version Not OK!"};
// Followed directly by the adapter's version text.
inline constexpr TextPair kVersionLine{"下位机版本:", "Board Version :"};
inline constexpr TextPair kTimeout{"等待数据超时!", "Waiting for data timeout!"};

// Programming mode.
inline constexpr TextPair kReady{"编程器就绪!", "Programmer is ready!"};
// Said only for chips whose facts ask for the programming-mode check, which reads answer byte 2.
inline constexpr TextPair kEnterOk{"进入烧录模式成功!", "Enter Debug Mode OK!"};
// Said just before an abort, so it becomes the operation's failure text.
inline constexpr TextPair kEnterFailed{"进入烧录模式失败!", "Enter Debug Mode Failed!"};
// Said only for chips that report exit failure, when the exit answer still says programming mode.
inline constexpr TextPair kExitFailed{"退出烧录模式失败!", "Exit Debug Mode Failed!"};

// Transfers refused or read back wrong by the adapter.
inline constexpr TextPair kWriteCrcError{"编程器:写flash crc出错!", "Write flash crc err!"};
// Both read errors are said before the operation fails; kReadCheckError can be followed by the
// first-difference line.
inline constexpr TextPair kReadCrcError{"编程器:读FLASH CRC 出错，请重新连接烧录！", "Read FLASH CRC Err！"};
inline constexpr TextPair kReadCheckError{"编程器:读FLASH CHECK出错，请重新连接烧录！",
                                          "Read FLASH CHECK Err.Please check the connection！"};

// Power.
inline constexpr TextPair kPower3VOk{"3V 上电成功!若要烧录相关操作,请先选择“掉电”!", "3V POWER ON OK!"};
// The 3V and 5V failures share their Chinese text, so only the English text tells them apart.
inline constexpr TextPair kPower3VFailed{"上电失败!请检查负载和调试版供电系统!", "3V POWER ON Failed!"};
inline constexpr TextPair kPower5VOk{"5V 上电成功!若要烧录相关操作,请先选择“掉电”!", "5V POWER ON OK!"};
inline constexpr TextPair kPower5VFailed{"上电失败!请检查负载和调试版供电系统!", "5V POWER ON Failed!"};
inline constexpr TextPair kPowerOffOk{"掉电成功!", "Power Off OK!"};
inline constexpr TextPair kPowerOffFailed{"掉电失败!请检查调试版供电系统!", "Power Off Failed!"};

// Flash write and read.
inline constexpr TextPair kEraseMainOk{"擦除Mainblock完成!", "Erase Mainblock OK!"};
// Said when the main-block erase answer is not good on a chip that checks it; the operation then
// aborts.
inline constexpr TextPair kEraseMainFailed{"擦除Mainblock命令CRC出错!", "Erase Mainblock Error!"};
inline constexpr TextPair kWriteStart{"编程器:写器件开始：", "Start to Write Mainblock："};
// Takes the write length as its one number.
inline constexpr TextPair kWriteBytes{"写入%d字节……", "The bytes to write %d"};
inline constexpr TextPair kWriteDone{"编程器:写器件完成!", "Write Mainblock Finished!"};
inline constexpr TextPair kReadStart{"编程器:读器件开始：", "Start to Read Mainblock："};
inline constexpr TextPair kReadBytes{"读取%d字节……", "Length to Read……"};  // the English line has no number
inline constexpr TextPair kReadDone{"编程器:读器件完成!", "Finish Reading Mainblock!"};
// Filled with the 32-bit checksum of the bytes just read, in both languages.
inline constexpr std::string_view kReadChecksum = "Value of CheckSum：0x%08X";

// Verification of a flash write.
inline constexpr TextPair kCheckStart{"-------------------效验开始------------------",
                                      "-------------------Check Start------------------"};
// Takes the count of differing bytes, padded to five places.
inline constexpr TextPair kCheckCount{"共发现%5d个单元不对!", "The Num Of Err Bytes :%5d"};
inline constexpr TextPair kCheckEnd{"-------------------效验结束------------------",
                                    "-------------------Check End------------------"};
// Said before Fail, so it becomes a failed flash write's failure text; kCheckConnection follows
// it.
inline constexpr TextPair kProgramFailed{"芯片烧录失败！", "Program NG！"};
inline constexpr TextPair kCheckConnection{"请检查跳线连接及芯片状态", "Please Check the Connection!"};
inline constexpr TextPair kProgramOk{"芯片烧录成功!", "Program OK!"};
// Where a flash or EEPROM verification first found other bytes than were written.
inline constexpr TextPair kFirstDifference{"首个不同地址：0x%04X，写入0x%02X，读出0x%02X",
                                           "First difference at 0x%04X: wrote 0x%02X, read 0x%02X"};

// Configuration read-back.
inline constexpr TextPair kConfigCrcOk{"配置字CRC校验正确!"};
// Single-text pairs like these show the Chinese line in both languages; the configuration checks
// read them through .zh.
inline constexpr TextPair kConfigCrcBad{"配置字CRC校验错误!"};
// Filled with a CRC number, then the CRC byte.
inline constexpr std::string_view kCrcLine = "编程器:读回CRC%d: 0x%02x";
inline constexpr std::string_view kZq3120Word1Bad = "配置字1错误！";
inline constexpr TextPair kMcu01CrcOk{"配置字CRC校验正确!", "Config CRC Check OK!"};
inline constexpr TextPair kMcu01CrcBad{"配置字CRC校验错误!", "Config CRC Check NG!"};
inline constexpr TextPair kMcu01ChipType{"编程器:读回ICTYPE: 0x%02x,ICTYPE反码:0x%02x",
                                         "Read Back ICTYPE: 0x%02x,ICTYPE Inverse Code:0x%02x"};
inline constexpr TextPair kMcu01WrongChip{"ICTYPE不正确，请确认选择的芯片类型是否正确！", "Please Check ICTYPE！"};
inline constexpr std::string_view kWrongChipType = "IC_TYPE芯片类型不对，请检查连接的芯片是否正确!";
inline constexpr std::string_view kAdapterCrcOrAck = "烧录器发送指令crc或者ack错误!";
inline constexpr std::string_view kCrcAndInverseBad = "配置字CRC以及反码校验错误!";
inline constexpr std::string_view kCrcAndInverseOk = "配置字CRC以及反码校验正确!";
inline constexpr std::string_view kReadConfigDone = "读配置完成，具体的测试厂信息有待确认";
// Filled with the main password from the read-back and said before the main-block erase.
inline constexpr std::string_view kMainPassword = "MAIN PASSWORD : %02x";

// Configuration stage of the one-click write.
inline constexpr std::string_view kStageWrittenLocked = "编程器:写入配置字: 锁定 锁定 0x%02x";
// Takes three bytes; the locked form takes only the third.
inline constexpr std::string_view kStageWritten = "编程器:写入配置字: 0x%02x 0x%02x 0x%02x";
inline constexpr std::string_view kStageReadBack = "编程器:读回配置字: 0x%02x 0x%02x 0x%02x ";
inline constexpr std::string_view kStageWriteOk = "写入配置字正确!";
inline constexpr std::string_view kStageWriteBad = "写入配置错误!";
// Filled with the CFG0 byte sent and then the byte read back, in the page language.
inline constexpr TextPair kCfg0Written{"编程器:写入配置字0: 0x%02x", "CFG0 TO Write: 0x%02x"};
inline constexpr TextPair kCfg0ReadBack{"编程器:读回配置字0: 0x%02x", "CFG0 OF Reading Back: 0x%02x"};
inline constexpr TextPair kCfg0Ok{"配置字0正确!", "CFG0 OK!"};
inline constexpr TextPair kCfg0Bad{"配置字0错误!", "CFG0 ERR!"};

// Configuration-word write.
inline constexpr std::string_view kEraseInfoFailed = "擦除InformationBlock命令CRC出错!";
// Said for chips without a main password; for the others, kEraseInfoAndSystemOk replaces it when
// answer byte 2 is good.
inline constexpr std::string_view kEraseInfoOk = "擦除Information Block完成!";
inline constexpr std::string_view kEraseInfoAndSystemOk = "擦除information block和system block完成！";
inline constexpr std::string_view kConfigWriteOk = "配置字写入正确!";
inline constexpr std::string_view kConfigWriteBad = "配置字写入错误!";
// Added after a failed configuration write when the answer's protection bit is set.
inline constexpr std::string_view kInfoProtected = "Inf写擦除保护打开，请先关闭，再写配置字!";

// Trim.
inline constexpr std::string_view kTrimEnter = "进入修调";
// kTrimLeave labels the toggle while trim mode is on and kTrimEnter while it is off; kTrimLeft is
// said on leaving.
inline constexpr std::string_view kTrimLeave = "退出修调";
inline constexpr std::string_view kTrimLeft = "退出修调！";
inline constexpr std::string_view kTrimCrcError = "写修调命令CRC出错!";

// EEPROM.
inline constexpr std::string_view kEepromOff = "EEPROM功能已经关闭，结束操作，请重新配置";
// Filled with the EEPROM size code from the read-back, in hexadecimal.
inline constexpr std::string_view kEepromOn = "EEPROM功能打开，EEPROM SIZE :0x%x";
inline constexpr std::string_view kEepromEraseFailed = "擦除EEPROM的命令CRC出错!";
inline constexpr std::string_view kEepromEraseOk = "擦除EEPROM完成!";
inline constexpr std::string_view kEepromWriteStart = "编程器:开始写EEPROM";
inline constexpr std::string_view kEepromWriteDone = "编程器:写EEPROM完成";
inline constexpr std::string_view kEepromReadStart = "编程器:开始读EEPROM";
inline constexpr std::string_view kEepromReadDone = "编程器:读EEPROM完成";
// Same wording as kCheckCount's Chinese text; the EEPROM verification uses it in both languages.
inline constexpr std::string_view kEepromCheckCount = "共发现%5d个单元不对!";
inline constexpr std::string_view kEepromWriteOk = "写EEPROM成功";
// Said when any EEPROM byte differs; the EEPROM verification's lines are Chinese in both
// languages.
inline constexpr std::string_view kEepromWriteFailed = "写EEPROM失败";

// Serial-code erase.
inline constexpr std::string_view kSerialEraseStart = "开始擦除串码！";
// Said when the system-erase answer byte 2 is 2; kSerialEraseFailed is said only when it is 1.
inline constexpr TextPair kSerialEraseOk{"擦除system,重写配置字OK!", "erase system OK!"};
inline constexpr TextPair kSerialEraseFailed{"擦除system,重写配置字NG!", "erase system NG!"};

}  // namespace workstation::operations::texts
