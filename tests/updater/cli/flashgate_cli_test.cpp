// flashgate-cli run in process: against the in-process simulated bootloader
// and one served over TCP, as adapter-sim serves it.
#include "updater/cli/flashgate_cli.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <future>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/files/utf8_path.h"
#include "common/wire/bootloader_wire.h"
#include "tests/support/peer_transport.h"
#include "tests/support/temp_dir.h"
#include "tests/updater/updater_harness.h"

namespace updater::cli {
namespace {

using common::files::Utf8Of;
using common::hid::Report;
using enum common::wire::BootCommand;

struct CliResult {
  int code;
  std::string out;
  std::string err;
};

// Runs the CLI's `Run` in this process with the program name as argv[0], capturing both streams;
// the pointers in `argv` stay valid because `words` outlives the call.
CliResult Cli(std::initializer_list<std::string> arguments) {
  std::vector<std::string> words{"flashgate-cli"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<const char*> argv;
  for (const auto& word : words) argv.push_back(word.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int code = Run(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

// Splits output at newlines so a test can read only the last line, which holds the JSON report.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A tapped simulated bootloader served on a loopback port.
struct ServedBootloader : test_support::Served<testing::TappedBootloader> {
  ServedBootloader() : Served(std::make_shared<testing::TappedBootloader>()) {}
};

// The members are initialised in declaration order: `dir_` exists before `bin_` and `hex_` write
// into it, and `image_` is filled before `bin_` writes it.
class FlashgateCliTest : public ::testing::Test {
 protected:
  test_support::TempDir dir_;
  std::string image_ = testing::Pattern(33);
  std::string bin_ = Utf8Of(dir_.Write("fw.bin", image_));
  std::string hex_ = Utf8Of(dir_.Write("fw.hex", ":03000000616263D7\n:00000001FF\n"));
};

// A three-byte data record followed by the end-of-file record, so `info` reports a length of 3;
// the second case is 0x10001 bytes, one past the 64 KiB the CLI accepts.
TEST_F(FlashgateCliTest, InfoReportsTheLengthOrTheRefusal) {
  const auto opened = Cli({"info", hex_});
  EXPECT_EQ(opened.code, kSuccess);
  EXPECT_EQ(opened.out, "打开文件共3字节\n");
  EXPECT_EQ(opened.err, "");

  const auto refused = Cli({"info", Utf8Of(dir_.Write("big.bin", std::string(0x10001, 1)))});
  EXPECT_EQ(refused.code, kBadInput);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "暂不支持超过64k的文件！\n");

  // A missing file under `--json` still prints a report, with a zero length and both refusal
  // messages.
  const auto json = Cli({"--json", "info", dir_.Utf8("none.hex")});
  EXPECT_EQ(json.code, kBadInput);
  const auto report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["loaded"], false);
  EXPECT_EQ(report["length"], 0);
  EXPECT_EQ(report["messages"], nlohmann::json::array({"文件打开错误！", "暂不支持超过64k的文件！"}));
}

TEST_F(FlashgateCliTest, UpdatePrintsTheWindowsLines) {
  // The `sim` adapter is the in-process simulated bootloader; a plain run prints one line per
  // message, and none to stderr.
  const auto result = Cli({"update", bin_, "--adapter", "sim"});
  EXPECT_EQ(result.code, kSuccess) << result.err;
  EXPECT_EQ(result.out,
            "发现USB设备!\n建立通信成功!\n打开文件共33字节\n擦除芯片完成!\n开始更新固件：\n写入33字节……\n"
            "更新固件完成,准备执行固件程序!\n");
  EXPECT_EQ(result.err, "") << "no progress bar where nobody watches";
}

TEST_F(FlashgateCliTest, UpdateOverTcpDeliversTheFileAndReportsJson) {
  ServedBootloader served;
  // Global options may come before the command here and after it elsewhere; the seven messages
  // match the seven plain lines of the in-process run.
  const auto result = Cli({"--json", "--adapter", served.address(), "update", bin_});
  ASSERT_EQ(result.code, kSuccess) << result.err;
  const auto report = nlohmann::json::parse(result.out);
  EXPECT_EQ(report["outcome"], "succeeded");
  EXPECT_EQ(report["exit_code"], 0);
  EXPECT_EQ(report["file"], bin_);
  EXPECT_EQ(report["length"], 33);
  EXPECT_EQ(report["messages"].size(), 7U);
  EXPECT_TRUE(report["elapsed_s"].is_number());

  // After the update, the bootloader's 64 KiB image is the file's 33 bytes followed by erased 0xFF
  // bytes.
  std::vector<std::uint8_t> expected(0x10000, 0xFF);
  std::copy(image_.begin(), image_.end(), expected.begin());
  EXPECT_EQ(served.peer().Image(), expected);
}

TEST_F(FlashgateCliTest, ABadEchoFailsWithOneAndATimeOutWithThree) {
  struct Case {
    const char* name;
    testing::TappedBootloader::Tamper tamper;
    int code;
    std::vector<std::string> tail;
    // The silent erase waits its time out; the other erase answer comes well within the default.
    std::string erase_wait_ms = "2000";
  };
  const std::vector<Case> cases{
      {"bad echo",
       [](const Report& command, Report& answer) {
         // Flipping a bit in byte 4 of each write answer makes the echo differ from the command,
         // so the update fails with `kFailed`.
         if (command[1] == BOOT_WRITE) answer[4] ^= 1;
         return true;
       },
       kFailed,
       {"更新固件出错,请重新操作!", ""}},
      {"silent erase",
       [](const Report& command, Report&) { return command[1] != BOOT_ERASE; },
       kNoAdapter,
       {"等待数据超时,将重新建立通信!", "", "发现USB设备!", "建立通信成功!"},
       "100"},
  };
  for (const Case& c : cases) {
    ServedBootloader served;
    served.peer().set_tamper(c.tamper);
    const auto result =
        Cli({"update", bin_, "--adapter", served.address(), "--json", "--erase-wait-ms", c.erase_wait_ms});
    EXPECT_EQ(result.code, c.code) << c.name << result.err;
    const auto messages = nlohmann::json::parse(result.out)["messages"].get<std::vector<std::string>>();
    ASSERT_GE(messages.size(), c.tail.size()) << c.name;
    // Only the last `tail.size()` messages are compared, since the earlier ones are the same for
    // every case.
    EXPECT_EQ(std::vector<std::string>(messages.end() - static_cast<std::ptrdiff_t>(c.tail.size()), messages.end()),
              c.tail)
        << c.name;
  }
}

TEST_F(FlashgateCliTest, ARefusedFileStopsBeforeTheAdapterIsTouched) {
  // A file of only 0xFF bytes is refused with the same message as an oversized one, and nothing is
  // printed to stdout.
  const auto result = Cli({"update", Utf8Of(dir_.Write("blank.bin", "\xFF\xFF")), "--adapter", "tcp:127.0.0.1:1"});
  EXPECT_EQ(result.code, kBadInput);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "暂不支持超过64k的文件！\n");
}

TEST_F(FlashgateCliTest, WithoutABootloaderUpdateExitsWithThree) {
  // Port 1 on the loopback interface is an address where no bootloader is expected to answer.
  const auto result = Cli({"update", bin_, "--adapter", "tcp:127.0.0.1:1"});
  EXPECT_EQ(result.code, kNoAdapter);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("no bootloader"), std::string::npos) << result.err;
}

TEST_F(FlashgateCliTest, BadUsageExitsWithTwo) {
  // Each list is a usage error: no command, a command without a file, an unknown command, an
  // adapter spelled `usb`, and an answer wait of 5 ms.
  for (const auto& arguments :
       {std::initializer_list<std::string>{}, std::initializer_list<std::string>{"update"},
        std::initializer_list<std::string>{"info"}, std::initializer_list<std::string>{"frobnicate"},
        std::initializer_list<std::string>{"update", "x.bin", "--adapter", "usb"},
        std::initializer_list<std::string>{"update", "x.bin", "--answer-wait-ms", "5"}}) {
    const auto result = Cli(arguments);
    EXPECT_EQ(result.code, kBadInput) << result.out;
    EXPECT_NE(result.err, "");
  }
}

TEST_F(FlashgateCliTest, HelpOnEveryCommandNamesTheGlobalOptions) {
  for (const auto& arguments :
       {std::initializer_list<std::string>{"--help"}, std::initializer_list<std::string>{"update", "--help"},
        std::initializer_list<std::string>{"info", "--help"}}) {
    const auto result = Cli(arguments);
    EXPECT_EQ(result.code, kSuccess);
    EXPECT_NE(result.out.find("Usage"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("--adapter"), std::string::npos) << result.out;
  }
}

// Bad and awkward input.

// Data an extended address moves past 0xFFFF would land at 0 of the
// adapter's own firmware: the file is refused before the bootloader is touched.
TEST_F(FlashgateCliTest, AnImageWithDataPast64KIsRefused) {
  // The extended linear address record sets the upper address to 0x0001, so the following three
  // bytes would land at 0x10000.
  const std::string upper = Utf8Of(dir_.Write("upper.hex", ":020000040001F9\n:03000000616263D7\n:00000001FF\n"));
  const auto result = Cli({"update", upper, "--adapter", "tcp:127.0.0.1:1"});
  EXPECT_EQ(result.code, kBadInput);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "暂不支持超过64k的文件！\n");
}

// Ctrl-C mid-update says where the adapter was left and how to finish; a
// bootloader that stops answering mid-update is a time-out.
TEST_F(FlashgateCliTest, AnInterruptedOrSilentUpdateSaysSo) {
  ServedBootloader silent;
  // The tamper runs on the served bootloader's thread, hence the atomic counter.
  std::atomic<int> writes{0};
  silent.peer().set_tamper([&](const Report& command, Report&) {
    // With 32-byte blocks, the 33-byte image takes two writes: the first gets 1 < 2 and is
    // answered, the second gets 2 < 2 and is swallowed.
    return command[1] != BOOT_WRITE || ++writes < 2;  // the second write is never answered
  });
  // A 200 ms answer wait keeps the time-out short; the JSON report is the last line of stdout.
  const auto timeout = Cli({"update", bin_, "--adapter", silent.address(), "--json", "--answer-wait-ms", "200"});
  EXPECT_EQ(timeout.code, kNoAdapter);
  EXPECT_EQ(nlohmann::json::parse(Lines(timeout.out).back())["outcome"], "timeout");

  ServedBootloader held;
  std::promise<void> waiting;
  std::atomic<bool> told{false};
  held.peer().set_tamper([&](const Report& command, Report&) {
    if (command[1] != BOOT_WRITE) return true;
    // `exchange` lets only the first swallowed write set the promise, since setting it a second
    // time would throw.
    if (!told.exchange(true)) waiting.set_value();  // the update now waits for an echo that does not come
    return false;
  });
  CliResult interrupted{};
  // `Cli` blocks on an echo that never comes, so it runs on its own thread; `join` makes its
  // result visible here.
  std::thread run([&] { interrupted = Cli({"update", bin_, "--adapter", held.address(), "--json"}); });
  ASSERT_EQ(waiting.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  // Raised only once the promise shows the update waiting on its first write, so the interruption
  // lands mid-update.
  std::raise(SIGINT);
  run.join();
  EXPECT_EQ(interrupted.code, kInterrupted);
  EXPECT_EQ(nlohmann::json::parse(interrupted.out)["outcome"], "interrupted");
  EXPECT_EQ(interrupted.err,
            "flashgate-cli: interrupted: the adapter's firmware is now partly written; its bootloader stays, so run "
            "update again to finish it\n");
}

}  // namespace
}  // namespace updater::cli
