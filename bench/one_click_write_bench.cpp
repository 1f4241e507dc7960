// The one-click write as the programming page runs it (ready, programming
// mode, configuration read-back, main-block erase, 63 KiB written and read
// back with verification, exit) against the simulated ZQ4905: the time with
// an adapter that answers at once, and how much the whole chain adds to the
// time a real adapter needs when every answer waits for the next 1 ms USB
// frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <numeric>

#include "bench/chain_benchmarks.h"
#include "common/ini/private_profile.h"
#include "sim/simulated_adapter.h"
#include "tests/support/sim_link.h"
#include "workstation/chippages/chip_pages.h"
#include "workstation/images/programming_buffers.h"
#include "workstation/link/adapter_link.h"
#include "workstation/link/queued_sink.h"
#include "workstation/operations/programming_operations.h"
#include "workstation/operations/status_pump.h"

namespace {

using test_support::Via;
using workstation::images::ProgrammingBuffers;
using workstation::link::AdapterLink;
using workstation::link::QueuedSink;
using workstation::operations::BufferPane;
using workstation::operations::EepromTable;
using workstation::operations::ProgrammingOperations;
using workstation::operations::ProgrammingView;
using workstation::operations::PumpStatus;
using workstation::operations::ResultPicture;
using workstation::shell::WorkstationState;

constexpr int kChip = 10;
constexpr std::uint32_t kImageBytes = 0xFC00;
class QuietView final : public ProgrammingView {
 public:
  void AppendMessage(std::string_view) override {}
  void ShowFirstDifference(const workstation::link::ByteDifference&, std::string_view) override {}
  void ShowMessageBox(std::string_view) override {}
  void ShowProgress(const common::progress::Progress&) override {}
  void ShowResult(ResultPicture picture) override { result = picture; }
  void EnableControls(std::span<const int>, bool) override {}
  void SetControlText(int, std::string_view) override {}
  void ShowPane(BufferPane, std::string) override {}
  void ShowEepromTable(EepromTable, std::span<const std::uint8_t>) override {}
  void SwitchChipPages() override {}
  void OperationFinished() override {}

  ResultPicture result = ResultPicture::kHidden;
};

// The programming page with a simulated ZQ4905 behind it.
struct Bench {
  // Ready, programming mode, read-back, erase; a header and 1,008 data reports
  // each way; the exit answer.
  static constexpr double kRoundTrips = 4 + 2.0 * (1 + kImageBytes / common::wire::kTransferPiece) + 1;
  static constexpr const char* kRateName = "reports_per_s";

  explicit Bench(Via via, std::uint32_t usb_frame_us) {
    sim::SimOptions options;
    options.chip = kChip;
    options.latency.usb_frame_us = usb_frame_us;
    adapter = std::make_shared<sim::SimulatedAdapter>(options);
    reach = test_support::ReachPeer(via, adapter);
    state.IC_type = kChip;
    link = std::make_unique<AdapterLink>(*reach.transport, state, sink);
    operations = std::make_unique<ProgrammingOperations>(*link, state, *buffers, pages, parameters, view);
    buffers->write.length = kImageBytes;
    std::iota(buffers->write.buffer.begin(), buffers->write.buffer.begin() + kImageBytes, std::uint8_t{7});
    buffers->write.fresh_load = true;
    link->Discover();
    Until(workstation::link::ST_VERSION_OK);
  }

  bool Until(workstation::link::LinkStatusCode code) {
    while (const auto status = PumpStatus(sink, *operations, view, std::chrono::seconds(5))) {
      if (status->code == code) return true;
    }
    return false;
  }

  // The whole chain, up to the answer to its closing exit command.
  bool Run() {
    buffers->write.fresh_load = true;  // no reload from disk: this measures the chain
    operations->OneClickWrite();
    return Until(workstation::link::ST_EXIT_PROG) && view.result == ResultPicture::kOk;
  }

  std::shared_ptr<sim::SimulatedAdapter> adapter;
  test_support::PeerTransport reach;
  WorkstationState state;
  QueuedSink sink;
  QuietView view;
  std::unique_ptr<ProgrammingBuffers> buffers = std::make_unique<ProgrammingBuffers>();
  common::ini::PrivateProfile parameters{""};
  workstation::chippages::ChipPages pages{parameters, kChip};
  std::unique_ptr<AdapterLink> link;
  std::unique_ptr<ProgrammingOperations> operations;
};

const bool kRegistered = RegisterChainBenchmarks<Bench>();

}  // namespace
