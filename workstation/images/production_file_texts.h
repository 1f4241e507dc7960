/*
 * Holds the messages the production-file code shows. Each TextPair gives two wordings, and Pick
 * chooses one by the page's language.
 */
#pragma once

#include <string_view>

#include "common/text/language.h"

// What the programming page says when it writes or opens a production file.
namespace workstation::images::texts {

inline constexpr common::text::TextPair kOpenImageFirst{"请先打开待转换的Hex文件！",
                                                        "Please open the file to be converted!"};
inline constexpr common::text::TextPair kChooseSavePath{"请选择保存路径！", "Please choose the file path!"};
inline constexpr common::text::TextPair kCannotCreateVx{"未能创建VX文件！", "Create *.vx failed !"};
inline constexpr common::text::TextPair kCreatingVx{"正在生成VX文件，命名如下：", "creating *.vx:"};
inline constexpr common::text::TextPair kVxCreated{"VX文件已生成！", "VX file is created！"};

// These opening texts have a single wording, shown whatever the language is. kVxConfigByte is a
// format string, so a configuration byte of 0x3A prints as CFG0 = 0x3a.
inline constexpr std::string_view kVxOpenError = "vx文件打开错误!";
inline constexpr std::string_view kVxOpened = "打开VX文件，信息如下：";
inline constexpr std::string_view kNotVxFile = "文件不是VX文件！";
inline constexpr std::string_view kVxDamaged = "VX文件内容错误，请重新生成！";
inline constexpr std::string_view kVxConfigByte = "CFG0 = 0x%02x";

}  // namespace workstation::images::texts
