/*
 * Tests PrivateProfile, which reads and writes INI files the way the Windows profile functions do,
 * mostly against a copy of a Windows-written fixture in a fresh temporary directory per test.
 * Reads cover case-insensitive names, repeated keys, integer prefixes, quotes and defaults. Writes
 * must keep spelling, CR LF line ends, comments and order, put new keys and sections at the end,
 * and lay the file out the same way on every rewrite. Further tests cover a missing file, writes
 * that cannot succeed, and two threads saving the same file at once.
 */
#include "common/ini/private_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace common::ini {
namespace {

namespace fs = std::filesystem;

const fs::path kWindowsFixture = fs::path(ORVIK_FIXTURES_DIR) / "ini" / "windows_parameters.ini";

class WindowsProfileTest : public ::testing::Test {
 protected:
  // dir_ is declared before profile_, so the directory exists when the profile's path is built;
  // the fixture is copied in only after both members are constructed.
  WindowsProfileTest() : profile_(dir_ / "Parameters.ini") { fs::copy_file(kWindowsFixture, profile_.path()); }
  std::string Text() const { return test_support::ReadFile(profile_.path()); }

  test_support::TempDir dir_;
  PrivateProfile profile_;
};

TEST_F(WindowsProfileTest, ReadsAsTheProfileFunctionsDo) {
  struct Case {
    const char* section;
    const char* key;
    std::int32_t expected;
  };
  // Every read passes 77 as its default, so the last two cases show the default coming back.
  for (const auto& [section, key, expected] : {
           Case{"InitParameters", "m_ictype", 5}, Case{"INITPARAMETERS", "M_ICTYPE", 5},  // names ignore case
           Case{"zq3101cfgs", "m_com_zq3101_wdt", 1},                                     // blanks around "="
           Case{"ZQ3101CFGS", "m_n_ZQ3101_CFG3", 234},         // a key given twice answers with the first
           Case{"ZQ3103/3160CFGS", "m_n_ZQ3103_CFG0", -1},     // "/" in a section name
           Case{"zq3103/3160cfgs", "m_check_ZQ3103_inf", 12},  // digits up to the first other character
           Case{"ZQ3101CFGS", "m_n_ZQ3101_CFG9", 77},          // missing key
           Case{"ZQ3102CFGS", "m_n_ZQ3101_CFG3", 77},          // missing section
       }) {
    EXPECT_EQ(profile_.ReadInt(section, key, 77), expected) << section << "/" << key;
  }
  EXPECT_EQ(profile_.ReadString("zq3101cfgs", "title", "-"), "ZQ3101 配置") << "one pair of quotes is dropped";
  EXPECT_EQ(profile_.ReadString("zq3101cfgs", "absent", "fallback"), "fallback");
}

TEST_F(WindowsProfileTest, RewritingAValueKeepsEverythingElse) {
  // An empty string means the write succeeded; the key is given here in a case that differs from
  // the file's.
  ASSERT_EQ(profile_.WriteIniInt("zq3101cfgs", "M_COM_ZQ3101_BG", 3), "");
  ASSERT_EQ(profile_.WriteIniInt("ZQ3101CFGS", "m_n_ZQ3101_CFG3", 99), "");

  const std::string text = Text();
  EXPECT_NE(text.find("m_com_ZQ3101_Bg=3\r\n"), std::string::npos) << "the key keeps its spelling:\n" << text;
  EXPECT_EQ(profile_.ReadInt("ZQ3101CFGS", "m_n_ZQ3101_CFG3", 0), 99);
  EXPECT_EQ(profile_.ReadInt("InitParameters", "m_ictype", 0), 5);
  EXPECT_EQ(profile_.ReadInt("ZQ3101CFGS", "M_COM_ZQ3101_WDT", 0), 1);
  EXPECT_EQ(profile_.ReadString("ZQ3101CFGS", "Title", ""), "ZQ3101 配置");

  // Every LF must follow a CR, searching from the start and then after each LF found.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a CR LF file stays CR LF:\n" << text;
  }
  // The landmarks' positions must rise in this order, so sections and comments stay where they
  // were.
  const auto first_comment = text.find("; Parameters written by the workstation on Windows");
  const auto init = text.find("[InitParameters]");
  const auto zq3101 = text.find("[ZQ3101CFGS]");
  const auto zq3103 = text.find("[ZQ3103/3160CFGS]");
  const auto inner_comment = text.find("; user byte choices");
  const auto last_comment = text.find("; kept for the next version");
  EXPECT_LT(first_comment, init);
  EXPECT_LT(init, zq3101);
  EXPECT_LT(zq3101, inner_comment);
  EXPECT_LT(inner_comment, zq3103);
  EXPECT_LT(zq3103, last_comment);
  EXPECT_NE(text.find("12abc\r\n\r\n; kept for the next version\r\n"), std::string::npos)
      << "the block after the last key survives as it was:\n"
      << text;
}

TEST_F(WindowsProfileTest, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEnd) {
  // The section is named in lower case and must match the existing one; the key goes after that
  // section's last key and before the section appended at the end.
  ASSERT_EQ(profile_.WriteIniInt("zq3103/3160cfgs", "m_n_ZQ3103_CFG1", 9), "");
  ASSERT_EQ(profile_.WriteString("BebugParameters", "m_speed", "fast"), "");

  const std::string text = Text();
  EXPECT_LT(text.find("m_check_ZQ3103_inf=12abc"), text.find("m_n_ZQ3103_CFG1=9"));
  EXPECT_LT(text.find("m_n_ZQ3103_CFG1=9"), text.find("[BebugParameters]"));
  EXPECT_EQ(text.find("[zq3103/3160cfgs]"), std::string::npos) << "the existing section is reused";
  EXPECT_EQ(profile_.ReadString("bebugparameters", "M_SPEED", ""), "fast");
}

// One "key=value" a line, blank lines between sections and before a comment,
// the repeat nobody read gone, the comment block after the last key kept.
TEST_F(WindowsProfileTest, ARewriteLaysTheFileOut) {
  // Update applies all four changes in one read-modify-write, and the whole resulting text is
  // compared below.
  ASSERT_EQ(profile_.Update([](ProfileDocument& document) {
    document.SetInt("zq3101cfgs", "M_COM_ZQ3101_BG", 3);
    document.SetInt("ZQ3101CFGS", "m_n_ZQ3101_CFG3", 99);
    document.SetInt("zq3103/3160cfgs", "m_n_ZQ3103_CFG1", 9);
    document.SetValue("BebugParameters", "m_speed", "fast");
  }),
            "");
  EXPECT_EQ(Text(),
            "; Parameters written by the workstation on Windows\r\n\r\n\r\n"
            "[InitParameters]\r\nm_ictype=5\r\n\r\n\r\n"
            "[ZQ3101CFGS]\r\n\r\n; user byte choices\r\nm_com_ZQ3101_Bg=3\r\nM_COM_ZQ3101_WDT=1\r\n"
            "m_n_ZQ3101_CFG3=99\r\nTitle=\"ZQ3101 配置\"\r\n\r\n\r\n"
            "[ZQ3103/3160CFGS]\r\nm_n_ZQ3103_CFG0=-1\r\nm_check_ZQ3103_inf=12abc\r\nm_n_ZQ3103_CFG1=9\r\n\r\n\r\n"
            "[BebugParameters]\r\nm_speed=fast\r\n\r\n"
            "; kept for the next version\r\n");
}

TEST_F(WindowsProfileTest, RewritesAreStable) {
  // A first parse and serialize may change the layout; a second must change nothing.
  const auto once = ProfileDocument::Parse(Text()).Serialize();
  EXPECT_EQ(ProfileDocument::Parse(once).Serialize(), once);
}

TEST(PrivateProfile, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
  test_support::TempDir dir;
  PrivateProfile profile(dir / "Parameters.ini");
  EXPECT_FALSE(profile.CanOpenForReading());
  EXPECT_EQ(profile.ReadInt("InitParameters", "m_ictype", 0), 0);
  EXPECT_FALSE(fs::exists(profile.path())) << "reading never creates the file";

  ASSERT_EQ(profile.WriteIniInt("InitParameters", "m_ictype", 13), "");
  EXPECT_TRUE(profile.CanOpenForReading());
  EXPECT_EQ(profile.ReadInt("InitParameters", "m_ictype", 0), 13);
#ifndef _WIN32
  // Off Windows, a new file is written with LF line ends only.
  EXPECT_EQ(test_support::ReadFile(profile.path()), "[InitParameters]\nm_ictype=13\n");
#endif
}

TEST(PrivateProfile, FailedWritesAreReportedAndLoseNothing) {
  test_support::TempDir dir;
  // This profile's folder is a plain file, so nothing can be created beneath it.
  const auto not_a_directory = dir.Write("plain-file", "x");
  PrivateProfile below_a_file(not_a_directory / "Parameters.ini");
  EXPECT_NE(below_a_file.WriteIniInt("S", "k", 1), "");

  // This profile's path is taken by a directory, which must survive the failed write.
  fs::create_directory(dir / "occupied.ini");
  PrivateProfile directory(dir / "occupied.ini");
  EXPECT_NE(directory.WriteIniInt("S", "k", 1), "");
  EXPECT_TRUE(fs::is_directory(dir / "occupied.ini"));

  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  // Only plain-file and occupied.ini may remain.
  EXPECT_EQ(entries, 2U) << "no temporary file is left behind";
}

// Two programs saving at once: each read-modify-write waits for the other,
// so no change is lost, whether the write is one call or a page held from
// its read to its save.
TEST(PrivateProfile, ConcurrentSavesLoseNoChange) {
  test_support::TempDir dir;
  constexpr int kSaves = 60;
  // Each writer stores its own key per save, then, under a hold, reads the shared count and writes
  // it back one higher.
  const auto writer = [&](int id) {
    PrivateProfile profile(dir / "Parameters.ini");
    for (int save = 0; save < kSaves; ++save) {
      ASSERT_EQ(profile.WriteIniInt("Writer" + std::to_string(id), "save" + std::to_string(save), save), "");
      // The hold spans the read and the write; without it both threads could read the same count
      // and an increment would be lost, leaving less than 120.
      const auto hold = profile.Hold();
      const std::int32_t count = profile.ReadInt("Shared", "count", 0);
      ASSERT_EQ(profile.WriteIniInt("Shared", "count", count + 1), "");
    }
  };
  std::thread first(writer, 1);
  std::thread second(writer, 2);
  first.join();
  second.join();

  const PrivateProfile profile(dir / "Parameters.ini");
  // Sixty saves from each of two writers give 120.
  EXPECT_EQ(profile.ReadInt("Shared", "count", 0), 2 * kSaves);
  // Every per-save key from both writers must also survive.
  for (int id : {1, 2}) {
    for (int save = 0; save < kSaves; ++save) {
      EXPECT_EQ(profile.ReadInt("Writer" + std::to_string(id), "save" + std::to_string(save), -1), save);
    }
  }
}

}  // namespace
}  // namespace common::ini
