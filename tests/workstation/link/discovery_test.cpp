// Finding the adapter, sending, closing, and what the dispatcher makes of
// the answers.
#include <gtest/gtest.h>

#include <future>

#include "tests/workstation/link/link_harness.h"

namespace workstation::link {
namespace {

using common::hid::Report;
using test_support::kAdapterIdentity;
using test_support::kBootloaderIdentity;
using test_support::MakeReport;
using test_support::ScriptedPeer;
using enum common::wire::Command;

// Each test plugs scripted peers into a loopback transport under path names, then builds an
// AdapterLink on that transport with a fresh state and a recording sink, so discovery order and
// connect counts can be checked per peer.
class DiscoveryTest : public ::testing::Test {
 protected:
  // The peer is returned as well as handed to the transport, so the test can still read its
  // connect and disconnect counters and set its script.
  std::shared_ptr<ScriptedPeer> Plug(const std::string& path, const common::hid::DeviceInfo& identity) {
    auto peer = std::make_shared<ScriptedPeer>(identity);
    transport_.Plug(path, peer);
    return peer;
  }

  common::hid::LoopbackTransport transport_;
  shell::WorkstationState state_;
  test_support::RecordingSink sink_;
};

// The two identities in the harness differ only in their last field. Discovery connects to neither
// the bootloader nor the second adapter: "b-adapter" is connected once, and the sink gets a single
// ST_DEVICE_FOUND.
TEST_F(DiscoveryTest, OnlyTheAdapterVersionIsOpenedAndTheFirstOneWins) {
  const auto bootloader = Plug("a-bootloader", kBootloaderIdentity);
  const auto first = Plug("b-adapter", kAdapterIdentity);
  const auto second = Plug("c-adapter", kAdapterIdentity);
  AdapterLink link(transport_, state_, sink_);
  link.Discover();

  EXPECT_TRUE(link.is_open());
  EXPECT_EQ(link.device_path(), "b-adapter");
  EXPECT_EQ(bootloader->connects(), 0);
  EXPECT_EQ(first->connects(), 1);
  EXPECT_EQ(second->connects(), 0);
  EXPECT_EQ(sink_.LinkCodes(), (std::vector<int>{ST_DEVICE_FOUND}));
}

// With no match, the link stays closed, but device_path still names the path it looked at last.
// The sink gets ST_NO_DEVICE, and any send on the closed link returns false.
TEST_F(DiscoveryTest, WithoutAnAdapterNothingOpensAndTheLastExaminedPathIsKept) {
  Plug("only-bootloader", kBootloaderIdentity);
  AdapterLink link(transport_, state_, sink_);
  link.Discover();
  EXPECT_FALSE(link.is_open());
  EXPECT_EQ(link.device_path(), "only-bootloader");
  EXPECT_EQ(sink_.LinkCodes(), (std::vector<int>{ST_NO_DEVICE}));
  EXPECT_FALSE(link.SendGetVersion()) << "a closed link sends nothing";
}

// A second Discover on an open link disconnects once before reconnecting, so the peer counts 2
// connects and 1 disconnect, and each pass reports ST_DEVICE_FOUND.
TEST_F(DiscoveryTest, RediscoveryClosesAndReopens) {
  const auto adapter = Plug("adapter", kAdapterIdentity);
  adapter->set_script([](const Report&) { return std::vector<Report>{MakeReport({CMD_READY})}; });
  AdapterLink link(transport_, state_, sink_);
  link.Discover();
  link.Discover();
  EXPECT_EQ(adapter->connects(), 2);
  EXPECT_EQ(adapter->disconnects(), 1);
  EXPECT_EQ(sink_.LinkCodes(), (std::vector<int>{ST_DEVICE_FOUND, ST_DEVICE_FOUND}));

  // The scripted CMD_READY answer has to come back as ST_READY, which shows the reader is running
  // on the new connection and not on the closed one.
  const std::uint8_t chip[] = {5};
  EXPECT_TRUE(link.SendCommand(CMD_READY, chip));
  ASSERT_TRUE(sink_.WaitForLink(ST_READY)) << "the reopened device is read";
}

// The script blocks on the shared future, so the first SendGetVersion stays inside its write until
// release. A second send made meanwhile returns false and is never sent, so the peer ends up with
// exactly one report.
TEST(LinkSend, SecondSendWhileTheFirstIsStillBeingWrittenIsDropped) {
  test_support::LinkHarness h;
  std::promise<void> release;
  auto released = release.get_future().share();
  h.peer->set_script([released](const Report&) {
    released.wait();
    return std::vector<Report>{};
  });
  auto first = std::async(std::launch::async, [&] { return h.link->SendGetVersion(); });
  // Waiting until the peer holds the first report ensures the script is already blocked before the
  // second send is tried.
  ASSERT_TRUE(h.peer->WaitForReports(1));
  EXPECT_FALSE(h.link->SendCommand(CMD_READY));
  release.set_value();
  EXPECT_TRUE(first.get());
  EXPECT_EQ(h.peer->received().size(), 1U);
}

// Each parameterised test runs once with the peer in process and once behind a TCP server.
class LinkOverTransport : public ::testing::TestWithParam<test_support::Via> {};

// The report buffer keeps bytes from the previous command: CMD_ENTER_PROG sends no parameters, yet
// bytes 2..6 still carry 1..5 from the CMD_WRITE_CONFIG before it. Byte 0 is the report id, 0, and
// byte 1 is the command.
TEST_P(LinkOverTransport, CommandsLeaveTheBytesTheyDoNotSet) {
  test_support::LinkHarness h(GetParam());
  const std::uint8_t long_parameters[] = {1, 2, 3, 4, 5};
  h.link->SendCommand(CMD_WRITE_CONFIG, long_parameters);
  h.link->SendCommand(CMD_ENTER_PROG);
  ASSERT_TRUE(h.peer->WaitForReports(2));
  const auto sent = h.peer->received();
  ASSERT_EQ(sent.size(), 2U);
  EXPECT_EQ(sent[1][0], 0) << "report id";
  EXPECT_EQ(std::vector<int>(sent[1].begin() + 1, sent[1].begin() + 7),
            (std::vector<int>{CMD_ENTER_PROG, 1, 2, 3, 4, 5}));
  // The first report is checked only up to its third parameter byte.
  EXPECT_EQ(std::vector<int>(sent[0].begin() + 1, sent[0].begin() + 5), (std::vector<int>{CMD_WRITE_CONFIG, 1, 2, 3}));
}

// The answer lays the command at index 1, so 0x87 is visible at input_report()[2] until Close.
// After Close, the stored input report equals ErasedReport.
TEST_P(LinkOverTransport, InputReportReadsAllErasedAfterClose) {
  test_support::LinkHarness h(GetParam());
  h.peer->set_script([](const Report&) { return std::vector<Report>{MakeReport({CMD_ENTER_PROG, 0x87})}; });
  h.link->SendCommand(CMD_ENTER_PROG);
  ASSERT_TRUE(h.sink.WaitForLink(ST_PROG_MODE));
  EXPECT_EQ(h.link->input_report()[2], 0x87);
  h.link->Close();
  EXPECT_FALSE(h.link->is_open());
  EXPECT_EQ(h.link->input_report(), common::hid::ErasedReport());
}

// A value of -1 in either status column means the answer raises no status of that kind. The
// unknown command 0x99 raises none at all.
TEST_P(LinkOverTransport, AnswersBecomeStatusesWithTheirOwnCopyOfTheReport) {
  struct Case {
    Report answer;
    int link_status;   // -1: none
    int debug_status;  // -1: none
  };
  const Case cases[] = {
      {MakeReport({CMD_GET_VERSION, 'V', 1, 0, 1, 1, 'a'}), ST_VERSION_OK, -1},
      {MakeReport({CMD_GET_VERSION, 'V', 1, 0, 1, 2, 'a'}), ST_VERSION_BAD, -1},
      {MakeReport({CMD_READY}), ST_READY, -1},
      {MakeReport({CMD_WRITE_CONFIG, 9}), ST_CONFIG_DATA, -1},
      {MakeReport({CMD_READ_CONFIG, 8}), ST_CONFIG_DATA, -1},
      {MakeReport({CMD_POWER_5V, 0xAA}), ST_POWER_5V, -1},
      {MakeReport({CMD_ERASE_SYSTEM, 2}), ST_ERASE_SYSTEM, -1},
      {MakeReport({CMD_DEBUG_COMM, 1, 40, 0, 100}), -1, DS_COMM},
      {MakeReport({CMD_DEBUG_PARAMS, 0xAA}), -1, DS_PARAMS},
      {MakeReport({0x99}), -1, -1},
  };
  test_support::LinkHarness h(GetParam());
  for (const Case& c : cases) {
    h.peer->Push(c.answer);
  }
  // One reader dispatches in order: once the marker is through, so is everything before it.
  h.peer->Push(MakeReport({CMD_ERASE_INFO}));
  ASSERT_TRUE(h.sink.WaitForLink(ST_ERASE_INFO));

  // The expected codes follow the table order, because a single reader dispatches answers in the
  // order they were pushed. The CMD_ERASE_INFO marker comes last.
  std::vector<int> expected_link;
  std::vector<int> expected_debug;
  for (const Case& c : cases) {
    if (c.link_status >= 0) expected_link.push_back(c.link_status);
    if (c.debug_status >= 0) expected_debug.push_back(c.debug_status);
  }
  expected_link.push_back(ST_ERASE_INFO);
  EXPECT_EQ(h.sink.LinkCodes(), expected_link);
  const auto debug = h.sink.DebugStatuses();
  ASSERT_EQ(debug.size(), expected_debug.size());
  // The DS_COMM answer is {CMD_DEBUG_COMM, 1, 40, 0, 100} starting at index 1, so 40 sits at index
  // 3 of the copy the status carries.
  EXPECT_EQ(debug[0].answer[3], 40) << "the status carries the answer that raised it";
  // Link status 1 comes from the ST_VERSION_BAD answer, whose byte 6 is 2. It keeps that value
  // even though later answers arrived after it.
  EXPECT_EQ(h.sink.LinkStatuses()[1].answer[6], 2);
  // The text is built from the last version answer's bytes: 'V', then 1, 0, 1, 2 joined with dots,
  // then 'a'.
  EXPECT_EQ(h.link->version_text(), "V1.0.1.2a") << "the text shows the last answer as it came";
}

// Both servers listen on loopback port 0, and the port actually bound is read back through port().
// One state object serves both links.
TEST(LinkOverTcp, ABootloaderBehindTheConnectionIsNotOpenedAndRediscoveryReconnects) {
  auto bootloader = std::make_shared<ScriptedPeer>(kBootloaderIdentity);
  auto adapter = std::make_shared<ScriptedPeer>(kAdapterIdentity);
  common::hid::TcpReportServer boot_server(*bootloader);
  common::hid::TcpReportServer adapter_server(*adapter);
  std::string error;
  ASSERT_TRUE(boot_server.Listen({"127.0.0.1", 0}, error)) << error;
  ASSERT_TRUE(adapter_server.Listen({"127.0.0.1", 0}, error)) << error;
  shell::WorkstationState state;

  test_support::RecordingSink boot_sink;
  common::hid::TcpTransport to_bootloader({"127.0.0.1", boot_server.port()});
  AdapterLink boot_link(to_bootloader, state, boot_sink);
  boot_link.Discover();
  EXPECT_FALSE(boot_link.is_open());
  // The bootloader's identity is read over the connection too, so the link does not open.
  EXPECT_EQ(boot_sink.LinkCodes(), (std::vector<int>{ST_NO_DEVICE}));

  test_support::RecordingSink sink;
  common::hid::TcpTransport to_adapter({"127.0.0.1", adapter_server.port()});
  AdapterLink link(to_adapter, state, sink);
  link.Discover();
  link.Discover();
  EXPECT_EQ(sink.LinkCodes(), (std::vector<int>{ST_DEVICE_FOUND, ST_DEVICE_FOUND}));
  // The script is set only after the two discoveries, so the CMD_EXIT_PROG answer can only come
  // through the second connection.
  adapter->set_script([](const Report&) { return std::vector<Report>{MakeReport({CMD_EXIT_PROG, 0})}; });
  EXPECT_TRUE(link.SendCommand(CMD_EXIT_PROG));
  EXPECT_TRUE(sink.WaitForLink(ST_EXIT_PROG));
}

// The test names come from ViaName, so each run is labelled by its transport.
INSTANTIATE_TEST_SUITE_P(Transports, LinkOverTransport,
                         ::testing::Values(test_support::Via::kInProcess, test_support::Via::kTcp),
                         [](const auto& test) { return std::string(test_support::ViaName(test.param)); });

}  // namespace
}  // namespace workstation::link
