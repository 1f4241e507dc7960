// The TCP transport and the report server against peers that break the
// rules: a wrong or partial hello, reports cut in the middle, a peer that
// stops reading, a peer that floods. Neither side may crash, hang or keep a
// file descriptor or a thread once the session is over.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common/hid/tcp/socket.h"
#include "common/hid/tcp/tcp_hello.h"
#include "common/hid/tcp/tcp_report_server.h"
#include "common/hid/tcp/tcp_transport.h"
#include "tests/common/hid/device_events.h"
#include "tests/support/process_figures.h"
#include "tests/support/scripted_peer.h"

namespace common::hid {
namespace {

using test_support::Footprint;
using test_support::MeasureFootprint;

using test_support::ScriptedPeer;
using Bytes = std::vector<std::uint8_t>;

const DeviceInfo kIdentity{"", 0x1234, 0xABCD, 0x0201};
// A send limit that a peer which stopped reading reaches soon; no answer
// that is on its way is ever held up this long.
constexpr std::chrono::milliseconds kQuickSend{100};
// A connection limit a passing test never reaches.
const TcpTimeouts kTimeouts{kPatience, kDefaultWatchInterval, kQuickSend};
// A client that gives up on a hello that never comes soon, yet gives a
// loopback connection (on a loaded machine) all the time it needs.
const TcpTimeouts kImpatient{std::chrono::milliseconds(1000), kDefaultWatchInterval, kQuickSend};
// A receive buffer so small that a peer which stops reading fills it at once.
constexpr int kTinyBuffer = 4096;

void ShrinkReceiveBuffer(const Socket& socket) {
  setsockopt(socket.handle(), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kTinyBuffer), sizeof kTinyBuffer);
}

Report Numbered(std::uint32_t number) {
  Report report{};
  for (std::size_t i = 1; i < report.size(); ++i) report[i] = static_cast<std::uint8_t>(number * 7 + i);
  return report;
}

Bytes GoodHello() {
  const Hello hello = EncodeHello(kIdentity);
  return {hello.begin(), hello.end()};
}

Bytes FirstBytes(const Bytes& bytes, std::size_t count) { return {bytes.begin(), bytes.begin() + count}; }

Bytes AsBytes(const Report& report) { return {report.begin(), report.end()}; }

// A server that breaks the rules: it greets its one client with `greeting`,
// then hangs up, at once or (`hold`) once the test lets it go, reading
// nothing meanwhile.
class RawServer {
 public:
  RawServer(Bytes greeting, bool hold) {
    std::string error;
    listener_ = ListenTcp("127.0.0.1", 0, error);
    ShrinkReceiveBuffer(listener_);  // accepted connections take it over
    thread_ = std::thread([this, greeting = std::move(greeting), hold] {
      Socket client = Accept(listener_);
      (void)SendAll(client, greeting, nullptr, kPatience);
      if (hold) (void)released_.get_future().wait_for(kPatience);
    });
  }
  ~RawServer() {
    Release();
    thread_.join();
  }

  std::uint16_t port() const { return LocalPort(listener_); }
  void Release() {
    if (!released_once_) released_.set_value();
    released_once_ = true;
  }

 private:
  Socket listener_;
  std::promise<void> released_;
  bool released_once_ = false;
  std::thread thread_;
};

struct BadServerCase {
  const char* name;
  Bytes greeting;
  bool opens;           // the hello is good: the device opens, then the server hangs up
  int whole_reports;    // what the device reads before kGone
  const char* error;    // else what Enumerate explains
  bool silent = false;  // the server holds the connection without finishing the hello
};

class BadServerTest : public ::testing::TestWithParam<BadServerCase> {};

TEST_P(BadServerTest, TheClientRefusesOrLosesTheDeviceAndKeepsNothing) {
  const BadServerCase& bad = GetParam();
  const Footprint before = MeasureFootprint();
  {
    RawServer server(bad.greeting, bad.opens || bad.silent);
    TcpTransport transport({"127.0.0.1", server.port()}, bad.silent ? kImpatient : kTimeouts);
    const auto devices = transport.Enumerate();
    if (bad.opens) {
      ASSERT_EQ(devices.size(), 1U) << transport.last_error();
      const auto device = transport.Open(devices[0].path);
      ASSERT_NE(device, nullptr);
      server.Release();
      Report report;
      for (int i = 0; i < bad.whole_reports; ++i) EXPECT_EQ(device->Read(report), Device::ReadStatus::kReport);
      EXPECT_EQ(device->Read(report), Device::ReadStatus::kGone);
      EXPECT_EQ(device->Read(report), Device::ReadStatus::kGone) << "and stays gone";
      EXPECT_FALSE(device->Write(Numbered(1)));
    } else {
      EXPECT_TRUE(devices.empty());
      EXPECT_NE(transport.last_error().find(bad.error), std::string::npos) << transport.last_error();
    }
  }
  EXPECT_EQ(MeasureFootprint(), before);
}

Bytes Joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

INSTANTIATE_TEST_SUITE_P(
    Greetings, BadServerTest,
    ::testing::Values(BadServerCase{"nothing", {}, false, 0, "closed before the hello"},
                      BadServerCase{"wrong_magic", Joined({'H', 'T', 'T', 'P', '/', '1', '.', '1'}, Bytes(8, 0)), false,
                                    0, "bad hello"},
                      BadServerCase{"hello_cut_short", FirstBytes(GoodHello(), 9), false, 0, "closed before the hello"},
                      BadServerCase{"hello_cut_short_then_silence", FirstBytes(GoodHello(), 9), false, 0, "no hello",
                                    true},
                      BadServerCase{"hello_then_hang_up", GoodHello(), true, 0, ""},
                      BadServerCase{"report_cut_in_the_middle", Joined(GoodHello(), Bytes(30, 0x85)), true, 0, ""},
                      BadServerCase{"a_report_then_half_a_report",
                                    Joined(Joined(GoodHello(), AsBytes(Numbered(1))), Bytes(64, 0x11)), true, 1, ""}),
    [](const ::testing::TestParamInfo<BadServerCase>& bad) { return std::string(bad.param.name); });

TEST(TcpTransportAgainstBadServers, AServerThatStopsReadingFailsTheWriteInsteadOfBlockingIt) {
  const Footprint before = MeasureFootprint();
  {
    RawServer server(GoodHello(), true);
    TcpTransport transport({"127.0.0.1", server.port()}, kTimeouts);
    const auto devices = transport.Enumerate();
    ASSERT_EQ(devices.size(), 1U) << transport.last_error();
    const auto device = transport.Open(devices[0].path);
    ASSERT_NE(device, nullptr);
    // The buffers on both sides fill, then the send limit ends the connection.
    constexpr int kFarMoreThanFits = 10'000'000;
    int written = 0;
    while (written < kFarMoreThanFits && device->Write(Numbered(written))) ++written;
    EXPECT_LT(written, kFarMoreThanFits);
    Report report;
    EXPECT_EQ(device->Read(report), Device::ReadStatus::kGone);
  }
  EXPECT_EQ(MeasureFootprint(), before);
}

// The report server with a peer that answers every report twice, and a
// well-behaved client to show that it still serves after a bad one.
class BadClientTest : public ::testing::Test {
 protected:
  static std::vector<Report> EchoTwice(const Report& report) { return {report, report}; }

  Socket ConnectRaw(bool tiny_receive_buffer = false) {
    std::string error;
    Socket socket = ConnectTcp("127.0.0.1", server_->port(), kPatience, error);
    if (tiny_receive_buffer) ShrinkReceiveBuffer(socket);
    EXPECT_TRUE(socket.valid()) << error;
    return socket;
  }

  // A client after the bad one is greeted and answered.
  void ExpectServed() {
    TcpTransport transport({"127.0.0.1", server_->port()}, kTimeouts);
    const auto devices = transport.Enumerate();
    ASSERT_EQ(devices.size(), 1U) << transport.last_error();
    const auto device = transport.Open(devices[0].path);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->Write(Numbered(5)));
    for (int echo = 0; echo < 2; ++echo) {
      Report got;
      ASSERT_EQ(device->Read(got), Device::ReadStatus::kReport);
      EXPECT_EQ(got, Numbered(5));
    }
  }

  // Every connection the server made was taken down again.
  void ExpectAllDisconnected() {
    server_->Stop();
    EXPECT_EQ(peer_.disconnects(), peer_.connects());
  }

  const Footprint before_ = MeasureFootprint();
  ScriptedPeer peer_{kIdentity, EchoTwice};
  std::unique_ptr<TcpReportServer> server_ = [this] {
    auto server = std::make_unique<TcpReportServer>(peer_, kQuickSend);
    std::string error;
    EXPECT_TRUE(server->Listen({"127.0.0.1", 0}, error)) << error;
    return server;
  }();
};

struct BadClientCase {
  const char* name;
  Bytes sent;    // then the client hangs up
  int answered;  // whole reports among them, each answered before the hang-up counts
};

class BadClientSendsTest : public BadClientTest, public ::testing::WithParamInterface<BadClientCase> {};

TEST_P(BadClientSendsTest, TheServerDropsTheRestAndServesTheNextClient) {
  const BadClientCase& bad = GetParam();
  {
    Socket client = ConnectRaw();
    Hello hello;
    ASSERT_EQ(ReceiveAll(client, hello, nullptr, kPatience), ReceiveResult::kComplete);
    ASSERT_TRUE(SendAll(client, bad.sent, nullptr, kPatience));
    ASSERT_TRUE(peer_.WaitForReports(static_cast<std::size_t>(bad.answered)));
  }
  ExpectServed();
  EXPECT_EQ(peer_.received().size(), static_cast<std::size_t>(bad.answered) + 1) << "the cut-off report never arrives";
  ExpectAllDisconnected();
  server_.reset();
  EXPECT_EQ(MeasureFootprint(), before_);
}

INSTANTIATE_TEST_SUITE_P(Streams, BadClientSendsTest,
                         ::testing::Values(BadClientCase{"nothing", {}, 0},
                                           BadClientCase{"half_a_report", Bytes(32, 0x85), 0},
                                           BadClientCase{"a_report_and_a_half", Bytes(65 + 32, 0x85), 1},
                                           BadClientCase{"one_byte_short_of_two", Bytes(2 * 65 - 1, 0x85), 1}),
                         [](const ::testing::TestParamInfo<BadClientCase>& bad) {
                           return std::string(bad.param.name);
                         });

TEST_F(BadClientTest, AClientThatHangsUpBeforeReadingTheHelloIsLetGo) {
  { Socket client = ConnectRaw(); }
  ExpectServed();
  ExpectAllDisconnected();
  server_.reset();
  EXPECT_EQ(MeasureFootprint(), before_);
}

TEST_F(BadClientTest, AClientThatFloodsWithoutReadingIsLetGoAndTheNextServed) {
  {
    Socket client = ConnectRaw();
    // Every report sent is answered twice, and nothing is read: the answers
    // back up until one side can take no more, and the flood ends there.
    constexpr std::uint32_t kFarMoreThanFits = 10'000'000;
    std::uint32_t sent = 0;
    while (sent < kFarMoreThanFits && SendAll(client, Numbered(sent), nullptr, std::chrono::seconds(1))) ++sent;
    EXPECT_LT(sent, kFarMoreThanFits);
  }
  ExpectServed();
  ExpectAllDisconnected();
  server_.reset();
  EXPECT_EQ(MeasureFootprint(), before_);
}

TEST_F(BadClientTest, AFloodThatIsReadIsAnsweredInFullAndInOrder) {
  constexpr std::uint32_t kFlood = 20'000;
  {
    Socket client = ConnectRaw();
    Hello hello;
    ASSERT_EQ(ReceiveAll(client, hello, nullptr, kPatience), ReceiveResult::kComplete);
    std::thread flood([&] {
      for (std::uint32_t number = 0; number < kFlood; ++number) {
        if (!SendAll(client, Numbered(number), nullptr, kPatience)) return;
      }
    });
    std::uint32_t in_order = 0;
    for (std::uint32_t answer = 0; answer < 2 * kFlood; ++answer) {
      Report got;
      if (ReceiveAll(client, got, nullptr, kPatience) != ReceiveResult::kComplete) break;
      if (got == Numbered(answer / 2)) ++in_order;
    }
    flood.join();
    EXPECT_EQ(in_order, 2 * kFlood);
  }
  ExpectServed();
  ExpectAllDisconnected();
  server_.reset();
  EXPECT_EQ(MeasureFootprint(), before_);
}

TEST_F(BadClientTest, AClientThatStopsReadingAStreamDoesNotHoldUpTheStop) {
  {
    Socket client = ConnectRaw(true);
    Hello hello;
    ASSERT_EQ(ReceiveAll(client, hello, nullptr, kPatience), ReceiveResult::kComplete);
    ASSERT_TRUE(peer_.WaitForConnects(1));
    // Reports the device sends unasked (a touch stream), far more than the
    // buffers hold; the pushing thread must get free again.
    constexpr std::uint32_t kStream = 200'000;
    for (std::uint32_t number = 0; number < kStream; ++number) peer_.Push(Numbered(number));
  }
  ExpectServed();
  ExpectAllDisconnected();
  server_.reset();
  EXPECT_EQ(MeasureFootprint(), before_);
}

}  // namespace
}  // namespace common::hid
