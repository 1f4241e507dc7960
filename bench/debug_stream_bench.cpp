// The debug tab while the simulated adapter streams 1000 frames a second at
// 32 channels for 10 s: whether the page keeps up (backlog of frames sent
// but not yet handled, records against frames sent), how often each graph
// repaints, the GUI thread's longest stall, and the process's CPU use.
// Prints one line per figure; exits 1 when a goal is missed.
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <cstdio>

#include "tests/workstation/gui/support/debug_page_rig.h"
#include "workstation/debugger/debug_texts.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kRun = 10s;
constexpr std::size_t kFrameBytes32 = 136;  // a ZQ4905 frame of 32 channels: 3 reports

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::int64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Counts the paint events a widget gets.
class PaintCounter final : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  gui_test::DebugPageRig rig({.IC_type = 10, .channels = 32, .frame_interval_us = 1000});
  rig.page->resize(1400, 820);
  std::atomic<std::size_t> frames_sent{0};
  rig.adapter->set_tamper([&](const common::hid::Report&, common::hid::Report& answer) {
    const std::size_t length = (std::size_t{answer[3]} << 8) | answer[4];
    if (answer[1] == 0xB3 && answer[2] == 0 && length == kFrameBytes32) ++frames_sent;
    return true;
  });
  if (!rig.Connect()) {
    std::fprintf(stderr, "no simulated adapter\n");
    return 2;
  }

  namespace texts = workstation::debugger::texts;
  std::vector<std::pair<const char*, PaintCounter>> graphs(3);
  const char* names[] = {texts::kBaseline.data(), texts::kRawdata.data(), texts::kDiffer.data()};
  for (std::size_t i = 0; i < 3; ++i) {
    graphs[i].first = names[i];
    rig.Find(QString::fromUtf8(names[i]))->installEventFilter(&graphs[i].second);
  }

  // A 1 ms heartbeat on the GUI thread: the longest gap between two beats
  // is the longest the window could not answer. On a loaded machine that
  // includes time the thread waited for a core, so the thread's own busy
  // time within a gap is kept too.
  QElapsedTimer since_beat;
  qint64 longest_gap_ns = 0;
  std::int64_t cpu_at_beat = 0;
  std::int64_t longest_busy_ns = 0;
  QTimer heartbeat;
  heartbeat.setTimerType(Qt::PreciseTimer);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const std::int64_t cpu = ThreadCpuNs();
    if (since_beat.isValid()) {
      longest_gap_ns = std::max(longest_gap_ns, since_beat.nsecsElapsed());
      longest_busy_ns = std::max(longest_busy_ns, cpu - cpu_at_beat);
    }
    cpu_at_beat = cpu;
    since_beat.start();
  });
  // Frames sent that the page has not handled yet, sampled every 10 ms.
  std::size_t largest_backlog = 0;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const std::size_t sent = frames_sent.load();
    const std::size_t handled = rig.debug().records().size();
    largest_backlog = std::max(largest_backlog, sent > handled ? sent - handled : 0);
  });

  if (!rig.Stream(1)) {
    std::fprintf(stderr, "the run did not stream\n");
    return 2;
  }
  for (auto& graph : graphs) graph.second.paints = 0;
  const std::size_t records_before = rig.debug().records().size();
  const double cpu_before = CpuSeconds();
  QElapsedTimer wall;
  wall.start();
  heartbeat.start(1);
  sampler.start(10);
  QTest::qWait(static_cast<int>(std::chrono::milliseconds(kRun).count()));
  heartbeat.stop();
  sampler.stop();
  const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
  const double cpu = CpuSeconds() - cpu_before;
  const std::size_t records_during = rig.debug().records().size() - records_before;
  // Frames sent but not handled when the run ends: a page that keeps up has
  // none but those in flight, however long the run.
  const std::size_t sent_at_end = frames_sent.load();
  const std::size_t final_backlog = sent_at_end - std::min(sent_at_end, rig.debug().records().size());

  rig.Click("pause");
  // The frames already on their way arrive; then nothing more does.
  const bool drained = QTest::qWaitFor([&] { return rig.debug().records().size() >= frames_sent.load(); }, 5000);
  const std::size_t sent = frames_sent.load();
  const std::size_t recorded = rig.debug().records().size();

  std::printf("run                    %.2f s, 32 channels, a frame every 1 ms sent by the simulator\n", seconds);
  std::printf("frames handled         %.0f per second\n", static_cast<double>(records_during) / seconds);
  std::printf("records / frames sent  %zu / %zu\n", recorded, sent);
  std::printf("backlog                %zu frames at the end, %zu at most\n", final_backlog, largest_backlog);
  bool met = drained && recorded == sent && final_backlog < 20;
  for (const auto& [name, counter] : graphs) {
    const double rate = counter.paints / seconds;
    std::printf("repaints %-14s %.1f per second\n", name, rate);
    met = met && rate <= 60.5;
  }
  std::printf("longest GUI stall      %.1f ms (the GUI thread busy %.1f ms of it at most)\n",
              static_cast<double>(longest_gap_ns) / 1e6, static_cast<double>(longest_busy_ns) / 1e6);
  std::printf("CPU use                %.0f %% of one core (%.2f s in %.2f s)\n", 100 * cpu / seconds, cpu, seconds);
  met = met && longest_busy_ns < 50'000'000;
  std::printf("%s\n", met ? "goals met" : "goals missed");
  return met ? 0 : 1;
}
