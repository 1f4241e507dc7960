#pragma once

// The programming page's operations against the simulated adapter, driven the
// way the command line drives them: the link's statuses wait in a queue and
// one thread (the test's) handles them in order; a start notice holds its
// transfer thread until the test thread has handled it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/ini/private_profile.h"
#include "sim/simulated_adapter.h"
#include "tests/support/sim_link.h"
#include "tests/support/tapped_simulator.h"
#include "tests/support/temp_dir.h"
#include "workstation/chippages/chip_pages.h"
#include "workstation/images/programming_buffers.h"
#include "workstation/link/adapter_link.h"
#include "workstation/operations/programming_operations.h"
#include "workstation/operations/programming_view.h"
#include "workstation/operations/status_pump.h"

namespace operations_test {

using common::hid::Report;
using common::text::Language;
using namespace std::chrono_literals;

// Everything the operations did to the page, as the window would show it.
class RecordingView final : public workstation::operations::ProgrammingView {
 public:
  std::vector<std::string> messages;
  std::vector<workstation::link::ByteDifference> differences;  // their lines go to `messages`, as in the window
  std::vector<std::string> boxes;
  std::vector<workstation::operations::ResultPicture> pictures;
  std::map<int, bool> enabled;  // the last state each control was put in
  std::map<int, std::string> control_texts;
  std::vector<common::progress::Progress> progress;  // every state the bar was put in
  std::map<workstation::operations::BufferPane, std::string> panes;
  std::map<workstation::operations::EepromTable, std::vector<std::uint8_t>> tables;
  int page_switches = 0;
  int finished = 0;  // times the finish routine ran

  void AppendMessage(std::string_view line) override { messages.emplace_back(line); }
  void ShowFirstDifference(const workstation::link::ByteDifference& difference, std::string_view line) override {
    differences.push_back(difference);
    messages.emplace_back(line);
  }
  void ShowMessageBox(std::string_view text) override { boxes.emplace_back(text); }
  void ShowProgress(const common::progress::Progress& bar) override { progress.push_back(bar); }
  void ShowResult(workstation::operations::ResultPicture picture) override { pictures.push_back(picture); }
  void EnableControls(std::span<const int> ids, bool on) override {
    for (const int id : ids) enabled[id] = on;
  }
  void SetControlText(int id, std::string_view text) override { control_texts[id] = std::string(text); }
  void ShowPane(workstation::operations::BufferPane pane, std::string text) override { panes[pane] = std::move(text); }
  void ShowEepromTable(workstation::operations::EepromTable table, std::span<const std::uint8_t> bytes) override {
    tables[table].assign(bytes.begin(), bytes.end());
  }
  void SwitchChipPages() override { ++page_switches; }
  void OperationFinished() override { ++finished; }

  // Forgets what came before the step a test looks at.
  void Clear() { *this = RecordingView(); }

  [[nodiscard]] workstation::operations::ResultPicture picture() const {
    return pictures.empty() ? workstation::operations::ResultPicture::kHidden : pictures.back();
  }
  [[nodiscard]] bool progress_shown() const { return !progress.empty() && progress.back().shown(); }
  [[nodiscard]] std::string last_message() const { return messages.empty() ? std::string() : messages.back(); }
  // The last `count` messages (all of them when there are fewer).
  [[nodiscard]] std::vector<std::string> Tail(std::size_t count) const {
    return {messages.end() - static_cast<std::ptrdiff_t>(std::min(count, messages.size())), messages.end()};
  }
  [[nodiscard]] int Count(std::string_view line) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), line));
  }
  [[nodiscard]] bool Shows(std::string_view line) const { return Count(line) > 0; }
  // Unknown controls count as untouched.
  [[nodiscard]] std::optional<bool> Enabled(int id) const {
    const auto found = enabled.find(id);
    return found == enabled.end() ? std::nullopt : std::optional<bool>(found->second);
  }
};

using TappedAdapter = test_support::TappedSimulator;

struct Setup {
  int IC_type = 0;
  sim::Faults faults{};
  test_support::Via via = test_support::Via::kInProcess;
  // A quarter second per answer: a loaded machine must not turn a slow answer
  // into a time-out. Tests of time-outs lose answers on purpose (Lose()),
  // which ends the wait at once, so none of them needs a shorter one.
  std::chrono::milliseconds answer_wait = 250ms;
  Language language = Language::kChinese;
  int chip = -1;  // the simulated target when it is not the chip the page selects
};

// The programming page with its link, buffers and chip pages (settings from
// a Parameters.ini that does not exist yet, so every page has its defaults),
// in front of a tapped simulated adapter.
class OperationsHarness {
 public:
  static constexpr auto kSafetyCap = 20s;  // only a broken chain ever reaches it

  explicit OperationsHarness(const Setup& setup)
      : adapter(std::make_shared<TappedAdapter>(SimulatorFor(setup))),
        reach(test_support::ReachPeer(setup.via, adapter)),
        parameters(dir / "Parameters.ini"),
        pages(parameters, setup.IC_type, setup.language) {
    state.IC_type = setup.IC_type;
    state.language = setup.language;
    for (const auto kind :
         {workstation::chippages::PageKind::kConfiguration, workstation::chippages::PageKind::kTrim}) {
      pages.Load(setup.IC_type, kind, parameters, setup.language);
    }
    link = std::make_unique<workstation::link::AdapterLink>(*reach.transport, state, sink,
                                                            workstation::link::LinkTimings{setup.answer_wait, 5});
    operations = std::make_unique<workstation::operations::ProgrammingOperations>(*link, state, *buffers, pages,
                                                                                  parameters, view);
  }
  // A transfer thread waiting on a start notice must not outlive the page,
  // and no answer may reach a tamper that calls the link once it goes (over
  // TCP the tamper runs on the server's thread, which ends first).
  ~OperationsHarness() {
    adapter->set_tamper({});
    reach.server.reset();
    sink.Close();
  }
  OperationsHarness(const OperationsHarness&) = delete;
  OperationsHarness& operator=(const OperationsHarness&) = delete;

  // Swallows every answer for which `lost` holds; a transfer waiting for it
  // gives up at once instead of at its time limit, so the loss, not the
  // clock, decides what happens.
  void Lose(std::function<bool(const Report& command, const Report& answer)> lost) {
    adapter->set_tamper([this, lost = std::move(lost)](const Report& command, Report& answer) {
      if (!lost(command, answer)) return true;
      link->AnswerLost();
      return false;
    });
  }

  // Discovery and the version answer, as after the adapter arrived; the view
  // and the device's record start empty afterwards.
  bool Connect() {
    link->Discover();
    const bool answered = RunUntil([this] {
      return !statuses.empty() && (statuses.back() == workstation::link::ST_VERSION_OK ||
                                   statuses.back() == workstation::link::ST_VERSION_BAD ||
                                   statuses.back() == workstation::link::ST_NO_DEVICE);
    });
    Forget();
    return answered;
  }

  // The view, the handled statuses and the device's record start over.
  void Forget() {
    view.Clear();
    statuses.clear();
    exit_answers_ = 0;
    exits_at_finish_ = 0;
    seen_finished_ = 0;
    adapter->ForgetReceived();
  }

  // Handles statuses on this thread until `done` holds after one of them.
  // False when the safety cap passed first.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds cap = kSafetyCap) {
    const auto until = std::chrono::steady_clock::now() + cap;
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left <= 0ms) return false;
      Pump(left);
    }
    return true;
  }

  // Until the finish routine ran and the adapter answered its CMD_EXIT_PROG.
  bool RunToEnd() {
    return RunUntil([this] { return ended(); });
  }

  // Until the finish routine ran, for chains whose CMD_EXIT_PROG the device
  // takes for more image data (a transfer it still expects) and never answers.
  bool RunToFinish() {
    return RunUntil([this] { return view.finished > 0; });
  }

  // Until nothing arrived for `quiet` (the device went away or an answer
  // outside a transfer was lost), or `done` holds. False at the cap.
  bool RunUntilQuietOr(const std::function<bool()>& done, std::chrono::milliseconds quiet,
                       std::chrono::milliseconds cap = kSafetyCap) {
    const auto until = std::chrono::steady_clock::now() + cap;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      if (!Pump(quiet)) return true;
    }
    return true;
  }

  [[nodiscard]] bool ended() const { return view.finished > 0 && exit_answers_ > exits_at_finish_; }

  // An image file in the test's folder.
  std::filesystem::path WriteFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    return dir.Write(name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }
  // Opens `bytes` as a binary image, as the open-file button does; the view starts empty afterwards.
  std::filesystem::path Open(std::span<const std::uint8_t> bytes, const std::string& name = "image.bin") {
    const auto path = WriteFile(name, bytes);
    (void)operations->OpenFile(path);
    view.Clear();
    return path;
  }

  [[nodiscard]] std::vector<std::uint8_t> Flash() { return adapter->sim().Flash(); }
  [[nodiscard]] std::vector<std::uint8_t> Eeprom() { return adapter->sim().Eeprom(); }

  // In the order they are built; the link goes first, before everything it reports to.
  test_support::TempDir dir;
  std::shared_ptr<TappedAdapter> adapter;
  test_support::PeerTransport reach;  // refers to the adapter
  workstation::shell::WorkstationState state;
  common::ini::PrivateProfile parameters;
  std::unique_ptr<workstation::images::ProgrammingBuffers> buffers =
      std::make_unique<workstation::images::ProgrammingBuffers>();
  workstation::chippages::ChipPages pages;
  RecordingView view;
  workstation::link::QueuedSink sink;
  std::unique_ptr<workstation::link::AdapterLink> link;
  std::unique_ptr<workstation::operations::ProgrammingOperations> operations;

  std::vector<int> statuses;  // handled, in order

 private:
  static sim::SimOptions SimulatorFor(const Setup& setup) {
    sim::SimOptions options;
    options.chip = setup.chip >= 0 ? setup.chip : setup.IC_type;
    options.faults = setup.faults;
    return options;
  }

  // Handles one event; false when none came within `limit`.
  bool Pump(std::chrono::milliseconds limit) {
    const auto status = workstation::operations::PumpStatus(sink, *operations, view, limit);
    if (!status) return false;
    statuses.push_back(status->code);
    if (status->code == workstation::link::ST_EXIT_PROG) ++exit_answers_;
    if (view.finished != seen_finished_) {
      // The answer to the finish routine's CMD_EXIT_PROG is still to come.
      seen_finished_ = view.finished;
      exits_at_finish_ = exit_answers_;
    }
    return true;
  }

  int exit_answers_ = 0;
  int exits_at_finish_ = 0;
  int seen_finished_ = 0;
};

// A recognisable image: no byte repeats within 251 bytes, and none is 0xFF,
// so the trailing-0xFF trim keeps it whole.
inline std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed = 0) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i + seed) % 251);
  return bytes;
}

// Whether the simulated chip's flash starts with `image`.
inline bool FlashHolds(const std::vector<std::uint8_t>& flash, std::span<const std::uint8_t> image) {
  return flash.size() >= image.size() && std::equal(image.begin(), image.end(), flash.begin());
}

}  // namespace operations_test
