/*
 * Checks that ParseHexField keeps the low byte of a "%x" read from nine characters. So "123" gives
 * 0x23, "-1" gives 0xFF, and "0000000012" gives 0x01.
 */
#include "common/text/hex_field.h"

#include <gtest/gtest.h>

namespace common::text {
namespace {

TEST(ParseHexField, ReadsLikePercentXFromATenByteBuffer) {
  struct Case {
    const char* text;
    int byte;
  };
  for (const auto& [text, byte] :
       {Case{"1F", 0x1F}, Case{"1f", 0x1F}, Case{"zz", 0x00}, Case{"123", 0x23}, Case{"", 0x00}, Case{"  a5", 0xA5},
        Case{"0x7e", 0x7E}, Case{"0x", 0x00}, Case{"-1", 0xFF}, Case{"7g", 0x07}, Case{"1FF", 0xFF},
        Case{"0000000012", 0x01}}) {  // only nine characters fit
    EXPECT_EQ(ParseHexField(text), byte) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace common::text
