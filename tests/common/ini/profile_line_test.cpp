/*
 * Tests the line helpers of the INI reader: classifying one line, splitting text into lines with
 * their ends, and comparing names.
 */
#include "common/ini/profile_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace common::ini {
namespace {

using enum ProfileLine::Kind;

TEST(ReadProfileLine, KindsNamesAndValues) {
  struct Case {
    const char* line;
    ProfileLine::Kind kind;
    // Name and value default to empty, so cases that have neither leave them out.
    const char* name = "";
    const char* value = "";
  };
  // Names and values lose surrounding blanks; a section needs a closing ']' and ignores what
  // follows it; an entry splits at the first '=' and needs a nonempty key; a value loses one pair
  // of matching quotes.
  for (const Case& c : {
           Case{"", kBlank},
           Case{" \t ", kBlank},
           Case{"; c=1", kComment},
           Case{"  # [x]", kComment},
           Case{"[ZQ3101CFGS]", kSection, "ZQ3101CFGS"},
           Case{" [ ZQ3103/3160CFGS ] tail", kSection, "ZQ3103/3160CFGS"},
           Case{"[]", kSection, ""},
           Case{"[a]=1", kSection, "a"},
           Case{"[abc", kOther},  // no "]": heads nothing
           Case{"[abc=1", kOther},
           Case{"no equals sign", kOther},
           Case{" = value", kOther},  // no key
           Case{"m_ictype=5", kEntry, "m_ictype", "5"},
           Case{" M_COM_ZQ3101_WDT  =  1 \t", kEntry, "M_COM_ZQ3101_WDT", "1"},
           Case{"key=", kEntry, "key", ""},
           Case{"a=b=c", kEntry, "a", "b=c"},
           Case{"Title=\"ZQ3101 配置\"", kEntry, "Title", "ZQ3101 配置"},
           Case{"a= 'x' ", kEntry, "a", "x"},
           Case{"a=\"\"", kEntry, "a", ""},
           Case{"a=\"x'", kEntry, "a", "\"x'"},  // quotes that do not match stay
           Case{"a=\"", kEntry, "a", "\""},
           Case{"a=\"\"x\"\"", kEntry, "a", "\"x\""},  // one pair only
           Case{"a b = c d", kEntry, "a b", "c d"},
       }) {
    SCOPED_TRACE(c.line);
    const ProfileLine read = ReadProfileLine(c.line);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.name, c.name);
    EXPECT_EQ(read.value, c.value);
  }
}

TEST(SplitLines, KeepsEveryByteAndEveryLineEnd) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::string>> lines;
  };
  // CR, LF and CR LF each end a line, and a last line with no end gets an empty end; the NUL case
  // is built with an explicit length of 5, since a plain literal would stop at the NUL.
  for (const Case& c : {
           Case{"", {}},
           Case{"\n", {{"", "\n"}}},
           Case{"a\r\nb\nc\rd", {{"a", "\r\n"}, {"b", "\n"}, {"c", "\r"}, {"d", ""}}},
           Case{"x\r\r\n", {{"x", "\r"}, {"", "\r\n"}}},
           Case{std::string("n\0ul\n", 5), {{std::string("n\0ul", 4), "\n"}}},
       }) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::string joined;
    for (const TextLine& line : SplitLines(c.text)) {
      lines.emplace_back(line.text, line.end);
      // Joining each text and its end back together must give the input byte for byte.
      joined += std::string(line.text) + std::string(line.end);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(joined, c.text);
  }
}

// Only ASCII letters fold, and a trailing blank still makes two names differ.
TEST(NamesMatch, IgnoresAsciiCaseOnly) {
  EXPECT_TRUE(NamesMatch("ZQ3103/3160CFGS", "zq3103/3160cfgs"));
  EXPECT_TRUE(NamesMatch("m_com_ZQ3101_Bg", "M_COM_ZQ3101_BG"));
  EXPECT_FALSE(NamesMatch("配置", "配置 "));
  EXPECT_FALSE(NamesMatch("\xC3\x89", "\xC3\xA9")) << "bytes above 127 compare as they are";
}

}  // namespace
}  // namespace common::ini
