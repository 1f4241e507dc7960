#pragma once

#include "common/text/language.h"

namespace workstation::images::texts {

// Not among the original texts: the original showed the chip's size message
// for an image with nothing in it, which tells the user the file is too big.
inline constexpr common::text::TextPair kNoProgramData{"文件中没有程序数据!", "The file holds no program data!"};

}  // namespace workstation::images::texts
