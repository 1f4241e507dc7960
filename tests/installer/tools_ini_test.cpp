/*
 * Tests TOOLS.INI registration: KeilEntries builds a UV2 CDB entry and a C51 TDRV entry for a
 * vendor, InsertEntry applies them to parsed IniLines, and RegisterEntries writes them to the file
 * that ToolsIniPath finds. The cases pin the insertion rule. The new value takes index 0 and
 * existing keys with that prefix move up one, stopping at a gap and dropping index 15, unless
 * index 0 already holds the same value. Lines outside the inserted entries keep their text and
 * line endings.
 */
#include "installer/core/tools_ini.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace installer::core {
namespace {

namespace fs = std::filesystem;

// The database path is relative to the root folder, while the TDRV driver path from KeilEntries is
// absolute.
const std::string kCdb = R"(Custom\Custom.CDB ("Custom MCU Database"))";
const std::string kCdbLine = "CDB0=" + kCdb + "\r\n";

// Parses the text, inserts each entry KeilEntries returns in order and gives back the resulting
// text. The defaults match kCdb's vendor and the C:\Keil root.
std::string Registered(const std::string& before, std::string_view keil = R"(C:\Keil)",
                       std::string_view vendor = "Custom") {
  common::ini::IniLines ini = common::ini::IniLines::Parse(before);
  for (const KeilEntry& entry : KeilEntries(keil, vendor)) InsertEntry(ini, entry);
  return ini.Text();
}

std::string FullCdbSection() {
  std::string text = "[UV2]\r\n";
  // Fills CDB0..CDB15 with db0..db15; the insertion rule then drops CDB15 rather than adding a
  // CDB16.
  for (int i = 0; i < 16; ++i) text += "CDB" + std::to_string(i) + "=db" + std::to_string(i) + "\r\n";
  return text;
}

TEST(ToolsIni, EntriesNameTheVendorsFilesAndDescriptions) {
  const auto standard = KeilEntries(R"(C:\Keil)", "Custom");
  EXPECT_EQ(standard[0].section, "UV2");
  EXPECT_EQ(standard[0].key_prefix, "CDB");
  EXPECT_EQ(standard[0].value, kCdb);
  EXPECT_EQ(standard[1].section, "C51");
  EXPECT_EQ(standard[1].key_prefix, "TDRV");
  EXPECT_EQ(standard[1].value, R"(C:\Keil\Custom\Bin51\MPT51.DLL ("Custom Debug Driver"))");

  const auto acme = KeilEntries(R"(D:\Tools\Keil)", "Acme");
  EXPECT_EQ(acme[0].value, R"(Acme\Custom.CDB ("Acme MCU Database"))");
  EXPECT_EQ(acme[1].value, R"(D:\Tools\Keil\Acme\Bin51\MPT51.DLL ("Acme Debug Driver"))");
}

TEST(ToolsIni, InsertionRule) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  const std::string tdrv = R"(TDRV0=C:\Keil\Custom\Bin51\MPT51.DLL ("Custom Debug Driver"))"
                           "\r\n";
  std::string shifted = "[UV2]\r\n" + kCdbLine;
  // The expected UV2 section after inserting into the full one: CDBi now holds db(i-1), so db15 is
  // gone.
  for (int i = 1; i < 16; ++i) shifted += "CDB" + std::to_string(i) + "=db" + std::to_string(i - 1) + "\r\n";
  // In the gap case only a and b move: b lands in a new CDB2 line at the end of the section, after
  // CDB3, and d keeps its key.
  const Case cases[] = {
      {"an empty file gets both sections", "", "[UV2]\r\n" + kCdbLine + "[C51]\r\n" + tdrv},
      {"a second install changes nothing", "[UV2]\r\n" + kCdbLine + "[C51]\r\n" + tdrv,
       "[UV2]\r\n" + kCdbLine + "[C51]\r\n" + tdrv},
      {"entries move up one; the one at 15 is dropped", FullCdbSection() + "[C51]\r\n" + tdrv,
       shifted + "[C51]\r\n" + tdrv},
      {"an equal value at another index is added again", "[UV2]\r\nCDB0=other\r\nCDB1=" + kCdb + "\r\n[C51]\r\n" + tdrv,
       "[UV2]\r\n" + kCdbLine + "CDB1=other\r\nCDB2=" + kCdb + "\r\n[C51]\r\n" + tdrv},
      {"values compare with their case", "[UV2]\r\nCDB0=Custom\\custom.cdb (\"Custom MCU Database\")\r\n",
       "[UV2]\r\n" + kCdbLine + "CDB1=Custom\\custom.cdb (\"Custom MCU Database\")\r\n[C51]\r\n" + tdrv},
      {"a gap stops the shift", "[UV2]\r\nCDB0=a\r\nCDB1=b\r\nCDB3=d\r\n",
       "[UV2]\r\n" + kCdbLine + "CDB1=a\r\nCDB3=d\r\nCDB2=b\r\n[C51]\r\n" + tdrv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Registered(c.before), c.after);
  }
}

// Keil's file is edited where the entries go and nowhere else.
TEST(ToolsIni, EverythingElseInTheFileStaysAsItWas) {
  const std::string before =
      "; written by hand\n"
      "[UV2]\n"
      "ORGANIZATION=\"Somebody\"\n"
      "TOOL51 = .\\C51\\\n"
      "cdb0 = \"Other\\Other.CDB (\"\"Other\"\")\"\n"
      "\n"
      "a line without an equals sign\n"
      "\n"
      "[ARM]\n"
      "PATH=\"C:\\Keil\\ARM\\\"\n"
      "[c51]\n"
      "PATH=\"C:\\Keil\\C51\\\"\n"
      "BOOK0=HLP\\Release_Notes.htm(\"Release Notes\",GEN)";
  // The existing key cdb0 keeps its spelling for the new value, and [c51] is found despite its
  // case. The moved value loses its outer quotes and the spaces around the equals sign, and lines
  // added to a file that uses \n also end in \n.
  const std::string after =
      "; written by hand\n"
      "[UV2]\n"
      "ORGANIZATION=\"Somebody\"\n"
      "TOOL51 = .\\C51\\\n"
      "cdb0=Custom\\Custom.CDB (\"Custom MCU Database\")\n"
      "CDB1=Other\\Other.CDB (\"\"Other\"\")\n"
      "\n"
      "a line without an equals sign\n"
      "\n"
      "[ARM]\n"
      "PATH=\"C:\\Keil\\ARM\\\"\n"
      "[c51]\n"
      "PATH=\"C:\\Keil\\C51\\\"\n"
      "BOOK0=HLP\\Release_Notes.htm(\"Release Notes\",GEN)\n"
      "TDRV0=C:\\Keil\\Custom\\Bin51\\MPT51.DLL (\"Custom Debug Driver\")\n";
  EXPECT_EQ(Registered(before), after);
}

TEST(ToolsIni, RegistrationRewritesTheFileKeilHasInWhateverCase) {
  test_support::TempDir keil;
  const auto existing = keil.Write("TOOLS.INI", "[UV2]\r\nCDB0=Old\\Old.CDB\r\n");
  // ToolsIniPath returns the existing file with the case it has on disk, here TOOLS.INI.
  const auto path = ToolsIniPath(keil.path());
  EXPECT_EQ(path, existing);
  // An empty string means success; RegisterEntries returns a message otherwise, as in the
  // missing-folder case below.
  ASSERT_EQ(RegisterEntries(path, KeilEntries(keil.Utf8(), "Acme")), "");
  EXPECT_EQ(test_support::ReadFile(existing),
            "[UV2]\r\nCDB0=Acme\\Custom.CDB (\"Acme MCU Database\")\r\nCDB1=Old\\Old.CDB\r\n[C51]\r\nTDRV0=" +
                keil.Utf8() + "\\Acme\\Bin51\\MPT51.DLL (\"Acme Debug Driver\")\r\n");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(keil.path())) ++files;
  EXPECT_EQ(files, 1U) << "no second TOOLS.ini, no temporary file left";

  test_support::TempDir fresh;
  // With no file present, the path falls back to TOOLS.ini.
  EXPECT_EQ(ToolsIniPath(fresh.path()), fresh / "TOOLS.ini");
  EXPECT_NE(RegisterEntries(fresh / "missing/TOOLS.ini", KeilEntries("K", "Custom")), "");
}

}  // namespace
}  // namespace installer::core
