#pragma once

#include "common/text/language.h"

// What the programming page says about the connection to the adapter.
namespace orvik::texts {

inline constexpr common::text::TextPair kNoDevice{"无USB设备!", "NO USB Device!"};
inline constexpr common::text::TextPair kDeviceFound{"发现USB设备!", "Find USB Device!"};
inline constexpr common::text::TextPair kVersionOk{"与下位机USB通信建立成功!", "USB Communication Succeed!"};
inline constexpr common::text::TextPair kVersionBad{"下位机版本错误，请使用正确的版本!", "Board Version Not OK!"};
// Followed directly by the adapter's version text.
inline constexpr common::text::TextPair kVersionLine{"下位机版本:", "Board Version :"};
inline constexpr common::text::TextPair kTimeout{"等待数据超时!", "Waiting for data timeout!"};

}  // namespace orvik::texts
