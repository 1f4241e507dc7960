/*
 * Drives the command-line front end in process through cli::Run, with captured output and error
 * streams and a profile file inside each test's temporary folder. The constructor lays out a
 * source tree whose two files hold 8 and 5000 bytes, plus an empty folder and an empty install
 * target. Most tests first pack that tree with the access code, then run list, size, extract,
 * install or register on the result. Checks cover exit codes, exact log text, JSON reports and the
 * files left on disk.
 */
#include "installer/cli/parcelor_cli.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/files/utf8_path.h"
#include "tests/installer/tools_ini_form.h"
#include "tests/support/temp_dir.h"

namespace installer::cli {
namespace {

namespace fs = std::filesystem;

struct CliResult {
  int code;
  std::string out;
  std::string err;
};

class ParcelorCliTest : public ::testing::Test {
 protected:
  // 8 + 5000 = 5008 bytes in all, the total that pack, extract and install reports must give; the
  // empty folder adds an entry but no bytes.
  ParcelorCliTest() {
    Write("src/Custom/Custom.CDB", "database");
    Write("src/Custom/Bin51/MPT51.DLL", std::string(5000, 'x'));
    fs::create_directories(dir_ / "src/Custom/empty");
    fs::create_directories(dir_ / "Keil");
  }

  void Write(const std::string& relative, const std::string& content) {
    fs::create_directories((dir_ / relative).parent_path());
    dir_.Write(relative, content);
  }

  // Runs parcelor-cli in process with a profile of the test's own.
  CliResult Cli(std::vector<std::string> arguments) {
    // Every run gets --profile first, so the test's own profile file decides profile settings,
    // whether or not it exists yet.
    arguments.insert(arguments.begin(), {"parcelor-cli", "--profile", common::files::Utf8Of(profile_)});
    // The pointers borrow from `arguments`, which outlives the call to Run.
    std::vector<const char*> argv;
    for (const auto& word : arguments) argv.push_back(word.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
  }

  CliResult PackWithCode() { return Cli({"pack", src_, package_, "--access-code", "BuildRole7316"}); }

  test_support::TempDir dir_;
  fs::path profile_ = dir_ / "parcelor-cli.ini";
  std::string src_ = dir_.Utf8("src");
  std::string package_ = dir_.Utf8("Custom51.mpi");
  std::string keil_ = dir_.Utf8("Keil");
};

TEST_F(ParcelorCliTest, PackingNeedsTheAccessCodeWhichIsNeverEchoed) {
  const auto refused = Cli({"pack", src_, package_, "--access-code", "Guess1234"});
  EXPECT_EQ(refused.code, kBadInput);
  EXPECT_NE(refused.err.find("packing is for power users"), std::string::npos);
  // Neither the wrong code nor the real one may appear in the error text.
  EXPECT_EQ(refused.err.find("Guess1234"), std::string::npos);
  EXPECT_EQ(refused.err.find("BuildRole7316"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "Custom51.mpi"));

  const auto with_code = Cli({"--json", "pack", src_, package_, "--access-code", "BuildRole7316"});
  EXPECT_EQ(with_code.code, kSuccess) << with_code.err;
  EXPECT_EQ(with_code.out.find("BuildRole7316"), std::string::npos);
  const auto report = nlohmann::json::parse(with_code.out);
  EXPECT_EQ(report["outcome"], "succeeded");
  EXPECT_EQ(report["bytes"], 5008);
  EXPECT_EQ(report["messages"], nlohmann::json::array({"测试结束！"}));

  fs::remove(dir_ / "Custom51.mpi");
  // With the code in the profile's [User] section, pack succeeds without --access-code and prints
  // only its final log line.
  dir_.Write("parcelor-cli.ini", "[User]\r\nUser=BuildRole7316\r\n");
  const auto by_profile = Cli({"pack", src_, package_});
  EXPECT_EQ(by_profile.code, kSuccess) << by_profile.err;
  EXPECT_EQ(by_profile.out, "测试结束！\n");
  EXPECT_TRUE(fs::exists(dir_ / "Custom51.mpi"));
}

TEST_F(ParcelorCliTest, ListSizeAndExtractReadThePackage) {
  ASSERT_EQ(PackWithCode().code, kSuccess);

  const auto list = Cli({"list", package_});
  EXPECT_EQ(list.code, kSuccess);
  std::vector<std::string> paths;
  std::istringstream lines(list.out);
  // Each list line ends with two spaces and then the path, so the path is whatever follows the
  // last double space. Paths use backslashes and come in pre-order.
  for (std::string line; std::getline(lines, line);) paths.push_back(line.substr(line.rfind("  ") + 2));
  EXPECT_EQ(paths, (std::vector<std::string>{"Custom", "Custom\\Bin51", "Custom\\Bin51\\MPT51.DLL",
                                             "Custom\\Custom.CDB", "Custom\\empty"}));
  const auto listed = nlohmann::json::parse(Cli({"list", package_, "--json"}).out);
  EXPECT_EQ(listed["entries"].size(), 5U);
  EXPECT_EQ(listed["entries"][2]["path"], "Custom\\Bin51\\MPT51.DLL");
  EXPECT_EQ(listed["entries"][2]["size"], 5000);
  EXPECT_EQ(listed["entries"][2]["folder"], false);

  EXPECT_EQ(Cli({"size", package_, "Custom"}).out, "5008\n");
  EXPECT_EQ(Cli({"size", package_, "Custom\\Bin51"}).out, "5000\n");
  EXPECT_EQ(Cli({"size", package_, "Custom/Bin51"}).out, "5000\n");
  const auto empty = Cli({"size", package_, "Custom\\empty"});
  EXPECT_EQ(empty.code, kSuccess) << empty.err;
  EXPECT_EQ(empty.out, "0\n");
  EXPECT_EQ(nlohmann::json::parse(Cli({"--json", "size", package_, "Custom/empty"}).out)["size"], 0);
  // Both a missing name and a file count as "no folder": bad input, empty output, and an error
  // naming the path.
  for (const char* nothing : {"Nope", "Custom\\Custom.CDB"}) {
    const auto missing = Cli({"size", package_, nothing});
    EXPECT_EQ(missing.code, kBadInput) << nothing;
    EXPECT_EQ(missing.out, "") << nothing;
    EXPECT_NE(missing.err.find("no folder \"" + std::string(nothing) + "\""), std::string::npos) << missing.err;
  }

  // Extracting Custom puts its contents straight under out, with no Custom folder, and keeps empty
  // folders.
  const auto extract = Cli({"extract", package_, "Custom", dir_.Utf8("out")});
  EXPECT_EQ(extract.code, kSuccess) << extract.err;
  EXPECT_EQ(test_support::ReadFile(dir_ / "out/Bin51/MPT51.DLL"), std::string(5000, 'x'));
  EXPECT_TRUE(fs::is_directory(dir_ / "out/empty"));
  EXPECT_EQ(extract.err, "") << "no progress bar where no one watches";

  const auto json = nlohmann::json::parse(Cli({"--json", "extract", package_, ".", dir_.Utf8("all")}).out);
  EXPECT_EQ(json["outcome"], "succeeded");
  EXPECT_EQ(json["bytes"], 5008);
}

TEST_F(ParcelorCliTest, ExitCodesTellBadInputFromFailure) {
  ASSERT_EQ(PackWithCode().code, kSuccess);
  // Sixty zero bytes are not a package, so listing it must be bad input rather than failure.
  dir_.Write("damaged.mpi", std::string(60, '\0'));
  fs::create_directories(dir_ / "out");
  dir_.Write("out/Custom.CDB", "kept");
  // With only owner read left on an existing target, extracting over it fails, which exercises
  // kFailed.
  fs::permissions(dir_ / "out/Custom.CDB", fs::perms::owner_read);

  struct Case {
    std::vector<std::string> arguments;
    int code;
  };
  // Wrong or missing arguments and unreadable input give kBadInput. The kFailed cases here are
  // targets that cannot be written: a read-only file, or a missing folder for TOOLS.ini or for the
  // package. Every case must also write to standard error.
  const Case cases[] = {
      {{}, kBadInput},
      {{"frobnicate"}, kBadInput},
      {{"list"}, kBadInput},
      {{"size", package_}, kBadInput},
      {{"install"}, kBadInput},
      {{"list", dir_.Utf8("absent.mpi")}, kBadInput},
      {{"list", dir_.Utf8("damaged.mpi")}, kBadInput},
      {{"extract", package_, "Custom\\empty", dir_.Utf8("x")}, kBadInput},
      {{"extract", package_, "Custom", dir_.Utf8("out")}, kFailed},
      {{"install", "--keil", keil_, "--package", package_, "--vendor", ".."}, kBadInput},
      {{"register", "--keil", dir_.Utf8("no/such/dir")}, kFailed},
      {{"pack", src_, dir_.Utf8("no/such/dir/out.mpi"), "--access-code", "BuildRole7316"}, kFailed},
      {{"pack", dir_.Utf8("no/such/src"), package_, "--access-code", "BuildRole7316"}, kBadInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const auto result = Cli(c.arguments);
    EXPECT_EQ(result.code, c.code) << result.err;
    EXPECT_NE(result.err, "");
  }
}

TEST_F(ParcelorCliTest, InstallPrintsTheWindowsLogAndHonoursTheVendor) {
  ASSERT_EQ(PackWithCode().code, kSuccess);
  const auto result = Cli({"install", "--keil", keil_, "--package", package_});
  EXPECT_EQ(result.code, kSuccess) << result.err;
  // The size line shows 5008 bytes as megabytes to three places: 0.005.
  EXPECT_EQ(result.out, "未找到TOOLS.INI，已在所选目录新建：" + common::files::Utf8Of(dir_ / "Keil" / "TOOLS.ini") +
                            "\n正在计算总空间......\n需要空间大小：0.005 M\n开始根据您的选择拷贝相关文件......\n"
                            "安装成功，开始使用吧！\n");
  // Without a vendor, the files go under a Custom folder in the target.
  EXPECT_TRUE(fs::exists(dir_ / "Keil/Custom/Bin51/MPT51.DLL"));

  // The profile's [Custom] Vender key sets the vendor folder that installs use.
  dir_.Write("parcelor-cli.ini", "[Custom]\r\nVender=Acme\r\n");
  const auto acme = nlohmann::json::parse(Cli({"install", "--keil", keil_, "--package", package_, "--json"}).out);
  EXPECT_EQ(acme["vendor"], "Acme");
  EXPECT_EQ(acme["size"], 5008);
  EXPECT_TRUE(fs::exists(dir_ / "Keil/Acme/Custom.CDB"));
  const auto chosen = Cli({"install", "--vendor", "Zeta", "--keil", keil_, "--package", package_});
  EXPECT_EQ(chosen.code, kSuccess);
  EXPECT_TRUE(fs::exists(dir_ / "Keil/Zeta/Custom.CDB")) << "--vendor beats the profile";

  // An absent package is bad input. The log stops after its first line and a failure line, and the
  // error stream carries two lines.
  const auto failed = Cli({"install", "--keil", keil_, "--package", dir_.Utf8("absent.mpi")});
  EXPECT_EQ(failed.code, kBadInput);
  EXPECT_EQ(failed.out, "正在计算总空间......\n安装失败！\n");
  EXPECT_EQ(failed.err, "创建文件对象失败,错误代码:2\nError:Map\n");
}

TEST_F(ParcelorCliTest, RegisterWritesTheEntriesOnly) {
  // register only writes TOOLS.ini entries: it prints the database and driver lines and creates no
  // vendor folder.
  const auto result = Cli({"register", "--keil", keil_, "--vendor", "Acme"});
  EXPECT_EQ(result.code, kSuccess) << result.err;
  EXPECT_EQ(result.out, "[UV2] CDB0=Acme\\Custom.CDB (\"Acme MCU Database\")\n[C51] TDRV0=" +
                            installer::testing::ToolsIniFormOf(dir_ / "Keil") +
                            "\\Acme\\Bin51\\MPT51.DLL (\"Acme Debug Driver\")\n");
  EXPECT_TRUE(fs::exists(dir_ / "Keil/TOOLS.ini"));
  EXPECT_FALSE(fs::exists(dir_ / "Keil/Acme"));
}

TEST_F(ParcelorCliTest, EveryCommandHasHelpNamingTheGlobalOptions) {
  for (const char* command : {"pack", "list", "size", "extract", "install", "register"}) {
    SCOPED_TRACE(command);
    const auto help = Cli({command, "--help"});
    EXPECT_EQ(help.code, kSuccess);
    EXPECT_NE(help.out.find("Global options, before or after the command: --json, --profile FILE"), std::string::npos);
  }
}

}  // namespace
}  // namespace installer::cli
