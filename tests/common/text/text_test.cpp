/*
 * Checks the small text helpers. TextPair falls back to its Chinese text, Format matches printf,
 * case folding touches only ASCII letters, and only CR LF pairs become LF.
 */
#include <gtest/gtest.h>

#include "common/text/ascii_case.h"
#include "common/text/format.h"
#include "common/text/language.h"
#include "common/text/line_ends.h"

namespace common::text {
namespace {

TEST(TextPair, PicksTheEnglishTwinOnlyWhenThereIsOne) {
  constexpr TextPair kBoth{"上电失败!", "3V POWER ON Failed!"};
  constexpr TextPair kChineseOnly{"文件打开错误！"};
  EXPECT_EQ(kBoth.Pick(Language::kChinese), "上电失败!");
  EXPECT_EQ(kBoth.Pick(Language::kEnglish), "3V POWER ON Failed!");
  EXPECT_EQ(kChineseOnly.Pick(Language::kEnglish), "文件打开错误！");
  EXPECT_EQ(kBoth.Pick(static_cast<Language>(7)), "上电失败!") << "an unknown language byte falls back to Chinese";
}

TEST(Format, FollowsPrintfSemantics) {
  EXPECT_EQ(Format("打开文件的CheckSum值为：0x%08x", 0xFF5BEDA2U), "打开文件的CheckSum值为：0xff5beda2");
  EXPECT_EQ(Format("CheckSum Value：0x%08X", 0xABCU), "CheckSum Value：0x00000ABC");
  EXPECT_EQ(Format("打开文件共%d字节", 65536), "打开文件共65536字节");
  EXPECT_EQ(Format("%.3f M", 1.23456), "1.235 M");
  EXPECT_EQ(Format("CFG_%d = 0x%02x", 3, 0xA), "CFG_3 = 0x0a");
}

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(EqualsIgnoringCase("ZQ3103/3160CFGS", "zq3103/3160cfgs"));
  EXPECT_FALSE(EqualsIgnoringCase("ZQ3101", "ZQ3102"));
  EXPECT_FALSE(EqualsIgnoringCase("abc", "abcd"));
  // The bytes of 配置 are not ASCII letters, so they pass through unchanged.
  EXPECT_EQ(ToLowerAscii("配置 HEX"), "配置 hex");
}

TEST(LineEnds, OnlyCrLfPairsAreFolded) {
  std::string text = "a\r\nb\rc\r\r\n\n";
  CrLfToLf(text);
  // In "\r\r\n" the first CR stays as a lone CR and only the pair is folded; the lone CR after b
  // stays too.
  EXPECT_EQ(text, "a\nb\rc\r\n\n");
  EXPECT_EQ(LfToCrLf("a\nb\n"), "a\r\nb\r\n");
}

}  // namespace
}  // namespace common::text
