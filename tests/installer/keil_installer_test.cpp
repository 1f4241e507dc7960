/*
 * Tests KeilInstaller on a package packed from a small source tree. Installing copies only the
 * package's folder Custom into the Keil folder under the vendor's name, adds the database and
 * driver entries to TOOLS.ini, and logs each step. On any failure, TOOLS.ini and the driver folder
 * must stay as they were. Further tests check that one operation runs at a time, how a Keil folder
 * is written for TOOLS.INI, which folder is chosen first, and how the needed space is phrased. The
 * fixture packs in its constructor, and each test then reads the log, boxes and progress from
 * view_.
 */
#include "installer/core/keil_installer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/files/utf8_path.h"
#include "installer/core/keil_directory.h"
#include "tests/installer/package_fixture.h"
#include "tests/installer/tools_ini_form.h"

namespace installer::testing {
namespace {

// The database entry expected for the default vendor Custom; it is relative to the Keil folder.
const char* const kCdb0 = R"(CDB0=Custom\Custom.CDB ("Custom MCU Database"))";

class InstallTest : public PackageTest {
 protected:
  InstallTest() {
    MakeFile("Custom/Custom.CDB", std::string(400000, 'd'));
    MakeFile("Custom/Bin51/MPT51.DLL", std::string(124288, 'x'));  // 524288 bytes: 0.500 M in all
    // This file lies outside Custom, so installing must not copy it.
    MakeFile("Extras/readme.txt", "not installed");
    EXPECT_TRUE(Pack().ok());
    // Clears what packing reported, so tests see only the install's output.
    view_ = {};
    // The Keil folder starts empty, holding no TOOLS.ini.
    fs::create_directories(keil_);
  }

  core::PackageOutcome Install(const std::string& vendor = "Custom") {
    // The vendor names the folder created under the Keil folder and the labels written into
    // TOOLS.ini.
    return installer_.Install({keil_, package_, vendor});
  }
  std::string ToolsIni() const { return test_support::ReadFile(keil_ / "TOOLS.ini"); }

  fs::path keil_ = dir_ / "Keil";
  // Takes view_ from the base class, which is already built by the time this member is
  // initialised.
  core::KeilInstaller installer_{view_};
};

TEST_F(InstallTest, RegistersUnpacksAndLogsAsTheWindowDoes) {
  const core::PackageOutcome outcome = Install();
  ASSERT_TRUE(outcome.ok()) << ::testing::PrintToString(view_.boxes);
  EXPECT_EQ(outcome.bytes, 524288U);
  // With no TOOLS.INI present, the first line names the file created in the Keil folder; the space
  // line shows 524288 bytes as 0.500 M.
  EXPECT_EQ(view_.log, (std::vector<std::string>{
                           "未找到TOOLS.INI，已在所选目录新建：" + common::files::Utf8Of(keil_ / "TOOLS.ini"),
                           "正在计算总空间......", "需要空间大小：0.500 M", "开始根据您的选择拷贝相关文件......",
                           "安装成功，开始使用吧！"}));
  EXPECT_TRUE(view_.boxes.empty());
  using common::progress::Operation;
  // Each progress report holds an operation, the bytes done and the total; the last one switches
  // to kNone with done equal to the total.
  EXPECT_EQ(view_.progress.front(), (common::progress::Progress{Operation::kUnpack, 0, 524288}));
  EXPECT_EQ(view_.progress.back(), (common::progress::Progress{Operation::kNone, 524288, 524288}))
      << "the install ends with the bar full, and over";

  EXPECT_EQ(test_support::ReadFile(keil_ / "Custom/Custom.CDB"), std::string(400000, 'd'));
  EXPECT_EQ(test_support::ReadFile(keil_ / "Custom/Bin51/MPT51.DLL"), std::string(124288, 'x'));
  EXPECT_FALSE(fs::exists(keil_ / "Custom/Extras")) << "only the folder Custom is installed";
  EXPECT_NE(ToolsIni().find(kCdb0), std::string::npos) << ToolsIni();
  // The driver entry uses the absolute path in Keil's form, while the database entry stays
  // relative.
  EXPECT_NE(ToolsIni().find("TDRV0=" + ToolsIniFormOf(keil_) + R"(\Custom\Bin51\MPT51.DLL ("Custom Debug Driver"))"),
            std::string::npos);
}

TEST_F(InstallTest, ASecondInstallLeavesToolsIniAsItWas) {
  ASSERT_TRUE(Install().ok());
  const std::string first = ToolsIni();
  ASSERT_TRUE(Install().ok());
  // Installing again must add no second copy of the entries.
  EXPECT_EQ(ToolsIni(), first);
}

TEST_F(InstallTest, AnotherVendorInstallsIntoItsOwnFolderAndNamesItself) {
  ASSERT_TRUE(Install("Acme").ok());
  EXPECT_TRUE(fs::exists(keil_ / "Acme/Bin51/MPT51.DLL"));
  EXPECT_FALSE(fs::exists(keil_ / "Custom"));
  // The database keeps its file name Custom.CDB; only the folder and the labels take the vendor's
  // name.
  EXPECT_NE(ToolsIni().find(R"(CDB0=Acme\Custom.CDB ("Acme MCU Database"))"), std::string::npos);
  EXPECT_NE(ToolsIni().find(R"(\Acme\Bin51\MPT51.DLL ("Acme Debug Driver"))"), std::string::npos);
}

TEST_F(InstallTest, VendorNamesThatLeadOutOfTheKeilFolderAreRefused) {
  // Each of these names would point outside the Keil folder or at no folder at all, and each must
  // be refused before anything is written.
  for (const char* vendor : {"..", ".", "", "../../etc", "a/b", "a\\b", "C:"}) {
    SCOPED_TRACE(vendor);
    view_ = {};
    const core::PackageOutcome outcome = Install(vendor);
    EXPECT_EQ(outcome.status, core::PackageStatus::kBadInput);
    ASSERT_EQ(view_.boxes.size(), 1U);
    EXPECT_NE(view_.boxes[0].find("cannot name a folder"), std::string::npos) << view_.boxes[0];
    EXPECT_EQ(view_.log, std::vector<std::string>{"安装失败！"});
  }
  EXPECT_TRUE(fs::is_empty(keil_)) << "not even TOOLS.ini";
  EXPECT_FALSE(fs::exists(dir_ / "etc"));
}

TEST_F(InstallTest, AnUnusablePackageIsAFailureNotASuccess) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"missing", [&] { fs::remove(package_); }, {"创建文件对象失败,错误代码:2", "Error:Map"}},
      {"damaged", [&] { WritePackage(Bytes(100, 0)); }, {}},
      {"without a folder Custom",
       [&] {
         fs::remove_all(dir_ / "src/Custom");
         ASSERT_TRUE(Pack().ok());
       },
       {"the package has no folder \"Custom\" with anything in it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    view_ = {};
    const core::PackageOutcome outcome = Install();
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(view_.log.back(), "安装失败！");
    // Cases with no expected text still need exactly one box; the others must match exactly.
    if (!c.boxes.empty()) {
      EXPECT_EQ(view_.boxes, c.boxes);
    }
    EXPECT_EQ(view_.boxes.size(), std::max<std::size_t>(c.boxes.size(), 1));
  }
}

// Keil must not be left pointing at a driver that is not there, nor the
// driver folder hold a mix of two versions.
TEST_F(InstallTest, AFailedInstallLeavesToolsIniAndTheDriverFolderAsTheyWere) {
  const std::string tools_ini = "[C51]\r\nTDRV0=C:\\Keil\\Old\\Bin51\\MPT51.DLL (\"Old Debug Driver\")\r\n";
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string vendor;
  };
  // The long vendor name has 256 characters, one more than common file systems allow in a single
  // name.
  const Case cases[] = {
      {"a vendor name with a quote", [] {}, "Ac\"me"},
      {"a vendor name no folder may have", [] {}, std::string(256, 'v')},
      {"a package without a folder Custom",
       [&] {
         fs::remove_all(dir_ / "src/Custom");
         MakeFile("Other/x.txt", "x");
         ASSERT_TRUE(Pack().ok());
       },
       "Custom"},
      {"a damaged package", [&] { WritePackage(Bytes(100, 0)); }, "Custom"},
      {"a missing package", [&] { fs::remove(package_); }, "Custom"},
      // The first file decodes, the second is damaged.
      {"a package damaged half-way",
       [&] {
         HandPackage package;
         package.records = {
             {.name = u"Custom", .first_child = At(1), .attributes = 0x10},
             {.name = u"Custom.CDB", .parent = At(0), .next_sibling = At(2), .content = "new database"},
             {.name = u"MPT51.DLL", .parent = At(0), .content = "new driver"},
         };
         package.records[2].stream = Bytes(40, 0xFF);
         WritePackage(package.Build());
       },
       "Custom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case restores TOOLS.ini and the old database, so no earlier case changes what the next
    // one sees.
    dir_.Write("Keil/TOOLS.ini", tools_ini);
    fs::create_directories(keil_ / "Custom");
    dir_.Write("Keil/Custom/Custom.CDB", "old database");
    c.spoil();
    view_ = {};
    EXPECT_FALSE(Install(c.vendor).ok());
    EXPECT_EQ(view_.log.back(), "安装失败！");
    EXPECT_EQ(ToolsIni(), tools_ini);
    EXPECT_EQ(test_support::ReadFile(keil_ / "Custom/Custom.CDB"), "old database");
    EXPECT_FALSE(fs::exists(keil_ / "Custom/MPT51.DLL"));
    // Exactly two entries: no vendor folder and no leftover of a partial write.
    EXPECT_EQ(std::distance(fs::directory_iterator(keil_), fs::directory_iterator()), 2) << "TOOLS.ini and Custom";
  }
}

// The size of an empty folder is 0, and an install of size 0 has nothing to copy.
TEST_F(InstallTest, AnEmptyFolderCustomRegistersAndCopiesNothing) {
  fs::remove_all(dir_ / "src/Custom");
  MakeFolder("Custom");
  ASSERT_TRUE(Pack().ok());
  view_ = {};
  const core::PackageOutcome outcome = Install();
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.bytes, 0U);
  EXPECT_EQ(view_.log.back(), "安装成功，开始使用吧！");
  // Nothing is copied, so neither the space line nor the copying line appears.
  EXPECT_EQ(view_.log.size(), 3U) << "TOOLS.INI created, counting, success";
  // An empty folder Custom creates no folder under Keil, yet still registers the entries.
  EXPECT_FALSE(fs::exists(keil_ / "Custom"));
  EXPECT_NE(ToolsIni().find(kCdb0), std::string::npos);
}

TEST_F(InstallTest, AFileThatCannotBeReplacedFailsTheInstall) {
  ASSERT_TRUE(Install().ok());
  const fs::path dll = keil_ / "Custom/Bin51/MPT51.DLL";
  std::ofstream(dll) << "in use";
  // Making the installed driver read-only is what makes its replacement fail.
  fs::permissions(dll, fs::perms::owner_read);
  view_ = {};
  EXPECT_EQ(Install().status, core::PackageStatus::kFailed);
  EXPECT_EQ(view_.log.back(), "安装失败！");
  EXPECT_EQ(test_support::ReadFile(dll), "in use");
}

TEST_F(InstallTest, OneOperationAtATime) {
  core::PackageOutcome nested;
  view_.on_log = [&](std::string_view line) {
    // on_log runs while the install is still going, so a Pack started from it must get kBusy and
    // write nothing.
    if (line == "正在计算总空间......") nested = installer_.Pack(dir_ / "src", dir_ / "other.mpi");
  };
  EXPECT_TRUE(Install().ok());
  EXPECT_EQ(nested.status, core::PackageStatus::kBusy);
  EXPECT_FALSE(fs::exists(dir_ / "other.mpi"));
  view_.on_log = {};
  // The guard is released once Install returns, so the same Pack now succeeds.
  EXPECT_TRUE(installer_.Pack(dir_ / "src", dir_ / "other.mpi").ok()) << "free again afterwards";
  EXPECT_EQ(view_.log.back(), "测试结束！");
}

// Keil runs under Wine here: TOOLS.INI gets the path Keil will see, not a
// mix of "/" and "\\", and never a relative one.
TEST(KeilDirectory, IsTheWindowsPathWineGivesIt) {
  struct Case {
    const char* keil;
    const char* tools_ini;
  };
#ifdef _WIN32
  const Case cases[] = {
      {R"(C:\Keil_v5)", R"(C:\Keil_v5)"},
      {"C:/Tools/Keil/", R"(C:\Tools\Keil)"},
      {R"(D:\)", R"(D:\)"},
      {R"(C:\Keil\..\工具\Keil)", R"(C:\工具\Keil)"},
  };
#else
  // Under Wine, drive_c maps to C:, a dosdevices entry maps to its own letter, and any other path
  // is reached through Z:.
  const Case cases[] = {
      {"/home/ann/.wine/drive_c/Keil_v5", R"(C:\Keil_v5)"},
      {"/home/ann/.wine/drive_c", R"(C:\)"},
      {"/home/ann/.wine/dosdevices/d:/Tools/Keil/", R"(D:\Tools\Keil)"},
      {"/opt/keil", R"(Z:\opt\keil)"},
  };
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(core::KeilDirectoryForToolsIni(common::files::PathFromUtf8(c.keil)), c.tools_ini) << c.keil;
  }
  // A relative folder is made absolute against the current folder first.
  EXPECT_EQ(core::KeilDirectoryForToolsIni("Keil"), ToolsIniFormOf(fs::current_path() / "Keil"));
}

// The window's first folder: Keil in the Wine prefix when it is there
// (Keil_v5 before Keil), else the home folder.
#ifdef _WIN32
TEST(KeilDirectory, StartsAtTheUsualFolder) { EXPECT_EQ(core::DefaultKeilDirectory({}, {}), fs::path(R"(C:\Keil)")); }
#else
TEST(KeilDirectory, StartsInTheWinePrefixsKeilElseHome) {
  struct Case {
    std::vector<const char*> folders;  // made under the prefix's drive_c
    const char* expected;              // under drive_c; nullptr: home
  };
  const Case cases[] = {
      {{}, nullptr},
      {{"Keil"}, "Keil"},
      {{"Keil", "Keil_v5"}, "Keil_v5"},
      {{"Program Files"}, nullptr},
  };
  for (const Case& c : cases) {
    const test_support::TempDir home;
    const fs::path prefix = home / ".wine";
    for (const char* folder : c.folders) fs::create_directories(prefix / "drive_c" / folder);
    // A null expected value means the home folder, since no Keil folder exists under drive_c.
    const fs::path expected = c.expected ? prefix / "drive_c" / c.expected : home.path();
    EXPECT_EQ(core::DefaultKeilDirectory(prefix, home.path()), expected) << (c.expected ? c.expected : "home");
  }
}
#endif

TEST(SpaceNeeded, MebibytesUpTo1024ThenGibibytes) {
  struct Case {
    std::uint64_t bytes;
    const char* line;
  };
  for (const Case& c : {
           // Up to exactly 1024 MiB the text stays in M; above that it switches to G. For example,
           // 1025 MiB gives 1025/1024 = 1.00098, shown as 1.001 G, and 1 byte rounds to 0.000 M.
           Case{512 * 1024, "需要空间大小：0.500 M"},
           Case{1536ULL * 1024 * 1024, "需要空间大小：1.500 G"},
           Case{1024ULL * 1024 * 1024, "需要空间大小：1024.000 M"},
           Case{1024ULL * 1024 * 1024 + 1024 * 1024, "需要空间大小：1.001 G"},
           Case{1, "需要空间大小：0.000 M"},
       }) {
    EXPECT_EQ(core::KeilInstaller::SpaceNeeded(c.bytes), c.line);
  }
}

}  // namespace
}  // namespace installer::testing
