// TOOLS.INI's line editor and Parameters.ini's document read a file by the
// same rules; a value the document writes reads back whatever the file held.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/ini/ini_lines.h"
#include "common/ini/profile_document.h"

namespace common::ini {
namespace {

// Each case is read by both parsers. A failure names the parser in its message, and SCOPED_TRACE
// names the case.
TEST(ProfileReaders, BothEditorsReadAFileAlike) {
  struct Case {
    const char* why;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  // The file has CRLF line ends, a ';' and a '#' comment, a header with text after its ']', the
  // same key in two letter cases, a '[' with no ']', and the same section again in lower case.
  // Both readers must agree on every one of these.
  const std::string file =
      "; comment=1\r\n"
      "[InitParameters]\r\n"
      "m_ictype = 5\r\n"
      "# m_ictype=6\r\n"
      "[ZQ3101CFGS] tail\r\n"
      "m_n_ZQ3101_CFG3=234\r\n"
      "M_N_ZQ3101_CFG3=17\r\n"
      "Title=\"ZQ3101 配置\"\r\n"
      "[not a header\r\n"
      "after=the broken line\r\n"
      "[zq3101cfgs]\r\n"
      "later=section\r\n";
  // A nullopt value means the key must not be found. For "the first of a repeated section", later
  // sits under the second [zq3101cfgs], yet reading ZQ3101CFGS finds nothing, so only the first
  // matching section is searched.
  const Case cases[] = {
      {"names ignore case", file, "initparameters", "M_ICTYPE", "5"},
      {"a comment is no entry", file, "InitParameters", "# m_ictype", std::nullopt},
      {"text after ] is ignored", file, "ZQ3101CFGS", "Title", "ZQ3101 配置"},
      {"the first of a repeated key", file, "ZQ3101CFGS", "m_n_zq3101_cfg3", "234"},
      {"a [ without ] ends no section", file, "ZQ3101CFGS", "after", "the broken line"},
      {"the first of a repeated section", file, "ZQ3101CFGS", "later", std::nullopt},
      {"missing section", file, "ZQ3102CFGS", "Title", std::nullopt},
      {"LF ends", "[S]\nk=1\n", "S", "k", "1"},
      {"lone CR ends", "[S]\rk=1\r", "S", "k", "1"},
      {"no section before the first header", "k=1\n[S]\n", "S", "k", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(IniLines::Parse(c.text).Value(c.section, c.key), c.value) << "TOOLS.INI's editor";
    EXPECT_EQ(ProfileDocument::Parse(c.text).Value(c.section, c.key), c.value) << "Parameters.ini's document";
  }
}

// Each text is odd in a way that could misplace a new entry. Writing "s"/"K" and reading "S"/"k"
// also checks that the written entry is found whatever the letter case.
TEST(ProfileDocument, AValueWrittenReadsBackWhateverTheFileHeld) {
  for (const std::string& text : {
           std::string("[\n\n"),  // a "[" the layout could join with the next line
           std::string("[\n[S]\nk=5\n"),
           std::string("[S]\nk=5\n[T\n]\n; c\n"),
           std::string("[S]\rk=5\r"),
           std::string("[S]\n;\0\nk=5\n", 11),  // nothing after a NUL byte is read
           std::string("; c\njunk\n\n; d\n"),
       }) {
    SCOPED_TRACE(text);
    ProfileDocument document = ProfileDocument::Parse(text);
    document.SetInt("s", "K", 1234);
    const std::string written = document.Serialize();
    // The default 0 comes back only when the written entry was not found.
    EXPECT_EQ(ProfileDocument::Parse(written).ReadInt("S", "k", 0), 1234) << written;
  }
}

}  // namespace
}  // namespace common::ini
