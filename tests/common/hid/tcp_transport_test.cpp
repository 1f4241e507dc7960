/*
 * Tests a TCP transport that presents a report server's hello as one HID device, against a real
 * TcpReportServer on a loopback port the system picks. The fixture chains a scripted peer that
 * answers each host report with two echoes, a wrapper that can unplug the connected client, the
 * server in front of them, and the transport under test. Tests reach the device through Enumerate
 * and Open and exchange reports through it. They also check the watch callback's removal and
 * arrival events, Cancel, server shutdown, and a second client waiting its turn. The last checks
 * cover refusal where nothing listens, where the hello is malformed, and where the port is already
 * taken.
 */
#include "common/hid/tcp/tcp_transport.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "common/hid/tcp/socket.h"
#include "common/hid/tcp/tcp_hello.h"
#include "common/hid/tcp/tcp_report_server.h"
#include "tests/common/hid/device_events.h"
#include "tests/support/scripted_peer.h"

namespace common::hid {
namespace {

using test_support::MakeReport;
using test_support::ScriptedPeer;
using Events = std::vector<std::string>;

// An identity with different high and low bytes, so byte order shows.
const DeviceInfo kIdentity{"", 0x1234, 0xABCD, 0x0201};

// A connect limit that a passing test never reaches, and a quick watch.
const TcpTimeouts kTestTimeouts{kPatience, std::chrono::milliseconds(2)};
// A client that gives up on a silent server quickly.
const TcpTimeouts kImpatient{std::chrono::milliseconds(20), kDefaultWatchInterval};
// How long a test sleeps so that a read started on another thread has time to block before Cancel.
constexpr std::chrono::milliseconds kSettle{20};

// Answers every host report with itself and a copy whose last byte is marked.
std::vector<Report> EchoTwice(const Report& report) {
  // The copy differs from the original only at index 64, so a reader can tell the two echoes apart
  // and see that they arrive in order.
  Report marked = report;
  marked[64] = 0xEE;
  return {report, marked};
}

// The scripted peer, plus unplugging itself as the simulated adapter's
// disconnect fault does.
class UnpluggingPeer final : public ReportPeer {
 public:
  // Holds a reference, so the scripted peer must outlive this wrapper, as the fixture's member
  // order ensures.
  explicit UnpluggingPeer(ScriptedPeer& inner) : inner_(inner) {}

  DeviceInfo Identity() const override { return inner_.Identity(); }
  // The unplug callback is stored before the connection goes on to the scripted peer, and any
  // Unplug waiting for it is woken once it is there.
  void Connect(Host host) override {
    {
      std::lock_guard lock(mutex_);
      unplug_ = host.unplug;
    }
    connected_.notify_all();
    inner_.Connect(std::move(host));
  }
  void FromHost(const Report& report) override { inner_.FromHost(report); }
  // Clearing the callback first makes a later Unplug wait for the next connection instead of
  // calling one whose client has left.
  void Disconnect() override {
    {
      std::lock_guard lock(mutex_);
      unplug_ = {};
    }
    inner_.Disconnect();
  }

  // Once a client is connected.
  void Unplug() {
    std::unique_lock lock(mutex_);
    // Waits up to kPatience for a connection, then copies the callback and calls it with the lock
    // released, so a callback that comes back into Connect or Disconnect does not block on mutex_.
    ASSERT_TRUE(connected_.wait_for(lock, kPatience, [this] { return static_cast<bool>(unplug_); }));
    const auto unplug = unplug_;
    lock.unlock();
    unplug();
  }

 private:
  ScriptedPeer& inner_;
  std::mutex mutex_;
  std::condition_variable connected_;
  std::function<void()> unplug_;
};

// Port 0 lets the system pick a free port, and the port actually bound is read back; EXPECT_TRUE
// is used because ASSERT_TRUE cannot appear in a function that returns a value.
std::uint16_t ListeningPort(TcpReportServer& server) {
  std::string error;
  EXPECT_TRUE(server.Listen({"127.0.0.1", 0}, error)) << error;
  return server.port();
}

// A report whose every byte differs from the others and from other reports'.
Report Numbered(std::uint8_t number) {
  Report report{};
  // Byte 0 stays zero and byte i of report n holds n * 64 + i modulo 256, so report 1 starts 0,
  // 65, 66 and report 2 starts 0, 129, 130.
  for (std::size_t i = 1; i < report.size(); ++i) report[i] = static_cast<std::uint8_t>(number * 64 + i);
  return report;
}

class TcpTransportTest : public ::testing::Test {
 protected:
  // The path the transport is expected to give the one device this server offers.
  std::string path() const { return TcpPath({"127.0.0.1", port_}); }

  // Yields null unless exactly one device is listed, so a test fails at its null check instead of
  // indexing an empty list.
  std::shared_ptr<Device> OpenFirst(TcpTransport& transport) {
    const auto devices = transport.Enumerate();
    if (devices.size() != 1) return nullptr;
    return transport.Open(devices[0].path);
  }

  // Writes one report and reads the two echoes.
  void ExpectEcho(Device& device, std::uint8_t number) {
    ASSERT_TRUE(device.Write(Numbered(number)));
    // Both echoes must come back, the unmarked one first.
    for (const Report& expected : EchoTwice(Numbered(number))) {
      Report got;
      ASSERT_EQ(device.Read(got), Device::ReadStatus::kReport);
      EXPECT_EQ(got, expected);
    }
  }

  // Members are built in declaration order: the wrapper needs the scripted peer, the server needs
  // the wrapper, port_ calls Listen on the built server, and transport_ connects to port_;
  // reordering them would use members not yet constructed.
  ScriptedPeer scripted_{kIdentity, EchoTwice};
  UnpluggingPeer peer_{scripted_};
  TcpReportServer server_{peer_};
  const std::uint16_t port_ = ListeningPort(server_);
  TcpTransport transport_{{"127.0.0.1", port_}, kTestTimeouts};
};

TEST_F(TcpTransportTest, EnumeratePresentsTheHelloAsTheOneDevice) {
  // The identity's empty path is replaced by the transport's own path, while the three numbers
  // pass through unchanged.
  EXPECT_EQ(transport_.Enumerate(), (std::vector<DeviceInfo>{{path(), 0x1234, 0xABCD, 0x0201}}));
  EXPECT_EQ(transport_.Enumerate().size(), 1U) << "the kept connection still stands for the device";
  EXPECT_EQ(transport_.last_error(), "");
  EXPECT_EQ(transport_.Open("tcp:127.0.0.1:1"), nullptr) << "only its own path opens";
}

TEST_F(TcpTransportTest, ReportsCrossWholeAndInOrderBothWays) {
  const auto device = OpenFirst(transport_);
  ASSERT_NE(device, nullptr);
  // All three reports are written before any is read, so the answers must queue in order rather
  // than alternate with the writes.
  for (std::uint8_t number = 0; number < 3; ++number) ASSERT_TRUE(device->Write(Numbered(number)));

  for (std::uint8_t number = 0; number < 3; ++number) {
    for (const Report& expected : EchoTwice(Numbered(number))) {
      Report got;
      ASSERT_EQ(device->Read(got), Device::ReadStatus::kReport);
      EXPECT_EQ(got, expected) << "answer to report " << int{number};
    }
  }
  // The peer must also have seen the host's reports in the order they were written.
  EXPECT_EQ(scripted_.received(), (std::vector<Report>{Numbered(0), Numbered(1), Numbered(2)}));
}

TEST_F(TcpTransportTest, CancelWakesABlockedReadAndEveryLaterOne) {
  const auto device = OpenFirst(transport_);
  ASSERT_NE(device, nullptr);
  // No report is waiting, so this read blocks until something wakes it.
  auto pending = std::async(std::launch::async, [&] {
    Report report;
    return device->Read(report);
  });
  // Gives the read time to block; were it late, the test would still pass,
  // just without showing the wake-up.
  std::this_thread::sleep_for(kSettle);
  device->Cancel();
  if (pending.wait_for(kPatience) != std::future_status::ready) server_.Stop();  // unblocks it, failing below
  EXPECT_EQ(pending.get(), Device::ReadStatus::kCancelled);

  scripted_.Push(MakeReport({0x42}));
  Report report;
  EXPECT_EQ(device->Read(report), Device::ReadStatus::kCancelled) << "even with a report waiting";
}

TEST_F(TcpTransportTest, UnplugByTheServerIsGoneThenRemovalThenArrival) {
  const auto device = OpenFirst(transport_);
  ASSERT_NE(device, nullptr);
  EventLog log;
  const auto watch = transport_.Watch(log.Callback());

  // Waits for the connection opened above, then has the server drop it.
  peer_.Unplug();
  Report report;
  EXPECT_EQ(device->Read(report), Device::ReadStatus::kGone);
  EXPECT_FALSE(device->Write(Numbered(0)));
  // The device leaves and comes back, since the server still listens and the transport connects
  // again.
  EXPECT_EQ(log.WaitFor(2), (Events{"-" + path(), "+" + path()}));

  const auto again = OpenFirst(transport_);
  ASSERT_NE(again, nullptr);
  ExpectEcho(*again, 7);
  // Two connections in all: the first one and the one made after the unplug.
  EXPECT_EQ(scripted_.connects(), 2);
}

TEST_F(TcpTransportTest, AnUnopenedConnectionClosedByTheServerIsARemoval) {
  // Enumerate leaves a connection standing with no device opened on it; dropping that connection
  // must still show as a removal followed by an arrival.
  ASSERT_EQ(transport_.Enumerate().size(), 1U);
  EventLog log;
  const auto watch = transport_.Watch(log.Callback());

  peer_.Unplug();
  EXPECT_EQ(log.WaitFor(2), (Events{"-" + path(), "+" + path()}));
}

TEST_F(TcpTransportTest, ClosingTheDeviceHangsUpWithoutARemoval) {
  EventLog log;
  const auto watch = transport_.Watch(log.Callback());
  EXPECT_EQ(log.WaitFor(1), (Events{"+" + path()})) << "the watch connects by itself";

  auto device = OpenFirst(transport_);
  ASSERT_NE(device, nullptr);
  ExpectEcho(*device, 1);
  // Dropping the last reference closes the device and ends its connection.
  device.reset();

  device = OpenFirst(transport_);
  ASSERT_NE(device, nullptr);
  ExpectEcho(*device, 2);
  EXPECT_EQ(scripted_.connects(), 2);
  EXPECT_EQ(scripted_.disconnects(), 1) << "the first connection ended with the first device";
  // Closing is the host's own doing, so the watch reports neither a removal nor a new arrival.
  EXPECT_EQ(log.events(), (Events{"+" + path()}));
}

TEST_F(TcpTransportTest, ServerStopEndsTheSession) {
  const auto device = OpenFirst(transport_);
  ASSERT_NE(device, nullptr);
  ExpectEcho(*device, 1);

  // Stopping the server ends the open session: the read reports kGone and the peer sees one
  // disconnect.
  server_.Stop();
  Report report;
  EXPECT_EQ(device->Read(report), Device::ReadStatus::kGone);
  EXPECT_EQ(scripted_.disconnects(), 1);
  // With nothing listening any more, enumeration finds no device.
  EXPECT_EQ(transport_.Enumerate(), std::vector<DeviceInfo>{});
}

TEST_F(TcpTransportTest, ASecondClientIsGreetedOnlyWhenTheFirstLeaves) {
  auto first = OpenFirst(transport_);
  ASSERT_NE(first, nullptr);
  ExpectEcho(*first, 1);

  // While the first client holds the server, this one gets no hello within its 20 ms limit, and
  // the error it keeps names the hello.
  TcpTransport impatient({"127.0.0.1", port_}, kImpatient);
  EXPECT_EQ(impatient.Enumerate(), std::vector<DeviceInfo>{});
  EXPECT_NE(impatient.last_error().find("hello"), std::string::npos) << impatient.last_error();

  // Closing the first device frees the server for the next client.
  first.reset();
  TcpTransport second({"127.0.0.1", port_}, kTestTimeouts);
  const auto device = OpenFirst(second);
  ASSERT_NE(device, nullptr);
  ExpectEcho(*device, 2);
}

// Port 1 is below the range the system hands out for port 0, which is
// where every server of the tests listens; a port given back by a closed
// server could be taken again by another test running beside this one.
TEST(TcpTransport, FindsNothingWhereNobodyListens) {
  constexpr std::uint16_t port = 1;
  TcpTransport transport({"127.0.0.1", port}, kTestTimeouts);
  EXPECT_EQ(transport.Enumerate(), std::vector<DeviceInfo>{});
  EXPECT_NE(transport.last_error(), "");
  // Open fails too for this transport's own path when nothing answers.
  EXPECT_EQ(transport.Open(TcpPath({"127.0.0.1", port})), nullptr);
}

// A server that greets its one client with `greeting` and hangs up.
class FakeServer {
 public:
  // One thread accepts a single client and sends the greeting, ignoring whether the send worked;
  // the destructor joins it, so it waits until a client has connected and the send is over.
  explicit FakeServer(std::vector<std::uint8_t> greeting) : greeting_(std::move(greeting)) {
    std::string error;
    listener_ = ListenTcp("127.0.0.1", 0, error);
    thread_ = std::thread([this] { (void)SendAll(Accept(listener_), greeting_, nullptr, kPatience); });
  }
  ~FakeServer() { thread_.join(); }

  std::uint16_t port() const { return LocalPort(listener_); }

 private:
  std::vector<std::uint8_t> greeting_;
  Socket listener_;
  std::thread thread_;
};

TEST(TcpTransport, RefusesAServerWithoutTheHello) {
  const Hello good = EncodeHello(kIdentity);
  std::vector<std::uint8_t> bad_magic(good.begin(), good.end());
  // Overwrites one byte inside the magic while the length stays right.
  bad_magic[6] = '2';
  // Only the first 8 bytes, so the hello ends early before the server hangs up.
  const std::vector<std::uint8_t> cut_short(good.begin(), good.begin() + 8);

  // Each greeting gets a fresh server, since a FakeServer serves one client.
  for (const auto& greeting : {bad_magic, cut_short}) {
    FakeServer server(greeting);
    TcpTransport transport({"127.0.0.1", server.port()}, kTestTimeouts);
    EXPECT_EQ(transport.Enumerate(), std::vector<DeviceInfo>{});
    EXPECT_NE(transport.last_error().find("hello"), std::string::npos) << transport.last_error();
  }
}

// The second server asks for the port the first one holds, and its error must name that port.
TEST(TcpReportServer, ListenExplainsAPortInUse) {
  ScriptedPeer peer(kIdentity);
  TcpReportServer first(peer);
  const std::uint16_t port = ListeningPort(first);
  TcpReportServer second(peer);
  std::string error;
  EXPECT_FALSE(second.Listen({"127.0.0.1", port}, error));
  EXPECT_NE(error.find(std::to_string(port)), std::string::npos) << error;
}

}  // namespace
}  // namespace common::hid
