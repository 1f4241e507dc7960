// The updater's window driven as a user drives it, against the simulated
// bootloader inside the process.
#include "updater/gui/flashgate_window.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/gui/message_list.h"
#include "common/gui/operation_progress.h"
#include "common/hid/loopback_transport.h"
#include "sim/simulated_adapter.h"
#include "tests/support/temp_dir.h"

namespace updater::gui {
namespace {

using namespace std::chrono_literals;

constexpr int kWait = 15000;  // a safety cap: every wait ends on the event it waits for

// A quarter second per answer, so that a lost answer costs little; a test
// that must keep an update running waits a minute instead.
constexpr core::UpdateTimings kQuickTimings{250ms, 250ms};
constexpr core::UpdateTimings kPatientTimings{60s, 60s};

// The 64 KiB the bootloader holds after writing `path`'s data records, read
// here rather than with the program's own reader.
std::vector<std::uint8_t> FlashedFromHex(const char* path) {
  std::vector<std::uint8_t> image(0x10000, 0xFF);
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const auto byte = [&line](std::size_t at) {
      return static_cast<std::uint8_t>(std::stoi(line.substr(1 + 2 * at, 2), nullptr, 16));
    };
    if (line.size() < 11 || line[0] != ':' || byte(3) != 0) continue;
    const std::size_t address = byte(1) << 8 | byte(2);
    for (std::size_t i = 0; i < byte(0); ++i) image[address + i] = byte(4 + i);
  }
  return image;
}

// The answer to host report `report` never comes.
sim::Faults LoseAnswerTo(std::uint32_t report) {
  sim::Faults faults;
  faults.drop_answer_to = report;
  return faults;
}

// The expected lines, spelled here rather than taken from the program's texts.
const QString kConnected = QString::fromUtf8("建立通信成功!");
const QString kDeviceFound = QString::fromUtf8("发现USB设备!");
const QString kTimeout = QString::fromUtf8("等待数据超时,将重新建立通信!");
const QString kRemoved = QString::fromUtf8("设备已移除!");
const QString kErased = QString::fromUtf8("擦除芯片完成!");
const QString kStart = QString::fromUtf8("开始更新固件：");
const QString kDone = QString::fromUtf8("更新固件完成,准备执行固件程序!");

}  // namespace

class FlashgateWindowTest : public QObject {
  Q_OBJECT

 private:
  // A shown window with a simulated bootloader plugged in as "boot".
  FlashgateWindow& Open(sim::Faults faults = {}, core::UpdateTimings timings = kQuickTimings) {
    sim::SimOptions options;
    options.mode = sim::SimOptions::Mode::kBootloader;
    options.faults = faults;
    bootloader_ = std::make_shared<sim::SimulatedAdapter>(options);
    auto transport = std::make_unique<common::hid::LoopbackTransport>();
    transport_ = transport.get();
    transport_->Plug("boot", bootloader_);
    WindowQuestions questions{[this] { return chosen_; },
                              [this] {
                                ++close_questions_;
                                return close_answer_;
                              }};
    window_ = std::make_unique<FlashgateWindow>(std::move(transport), questions, timings);
    window_->show();
    return *window_;
  }

  QPushButton* Button(const char* name) const { return window_->findChild<QPushButton*>(QString::fromLatin1(name)); }
  common::gui::OperationProgress* Progress() const { return window_->findChild<common::gui::OperationProgress*>(); }
  QStringList Lines() const { return window_->messages().lines(); }
  bool Shows(const QString& line) const { return window_->messages().Shows(line); }
  // The lines from the last `line` on.
  QStringList From(const QString& line) const {
    const QStringList lines = Lines();
    const auto at = lines.lastIndexOf(line);
    return at < 0 ? QStringList() : lines.mid(at);
  }
  bool ButtonsAre(bool open_file, bool update) const {
    return Button("openFile")->isEnabled() == open_file && Button("update")->isEnabled() == update;
  }

  // The window at rest with the connect answer in and an image loaded.
  void OpenImage(const std::filesystem::path& path) {
    QTRY_VERIFY_WITH_TIMEOUT(Shows(kConnected), kWait);
    QVERIFY(ButtonsAre(true, false));
    chosen_ = path;
    QTest::mouseClick(Button("openFile"), Qt::LeftButton);
    QVERIFY(ButtonsAre(true, true));
  }

 private slots:
  void init() {
    dir_ = std::make_unique<test_support::TempDir>();
    chosen_.reset();
    close_questions_ = 0;
    close_answer_ = false;
  }
  void cleanup() {
    window_.reset();
    bootloader_.reset();
  }

  void theExampleImageIsWrittenToTheBootloader() {
    Open();
    QCOMPARE(window_->windowTitle(), QString::fromUtf8("固件升级软件-V1.3"));
    QVERIFY(Progress()->isHidden());
    OpenImage(ORVIK_EXAMPLE_HEX);
    auto* tabs = window_->findChild<QTabWidget*>(QStringLiteral("panes"));
    tabs->setCurrentIndex(1);
    QVERIFY(!tabs->currentWidget()->property("plainText").toString().isEmpty());

    QSignalSpy values(Progress(), &QProgressBar::valueChanged);
    QTest::mouseClick(Button("update"), Qt::LeftButton);
    QVERIFY(ButtonsAre(false, false));
    QTRY_VERIFY_WITH_TIMEOUT(Shows(kDone), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(Progress()->isHidden(), kWait);
    QCOMPARE(Progress()->value(), 100);
    QVERIFY(!values.isEmpty());
    QVERIFY(Shows(kErased));
    QVERIFY(Shows(kStart));
    QVERIFY(ButtonsAre(false, false));  // the bootloader is about to run the new firmware
    QCOMPARE(bootloader_->BootloaderImage(), FlashedFromHex(ORVIK_EXAMPLE_HEX));
  }

  void aLostAnswerTimesOutAndTheWindowReconnects() {
    // Reports: 1 connect, 2 erase, 3 the first write, whose answer is lost.
    Open(LoseAnswerTo(3));
    OpenImage(dir_->Write("image.bin", std::string(100, '\x5A')));
    QTest::mouseClick(Button("update"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(From(kTimeout), (QStringList{kTimeout, QString(), kDeviceFound, kConnected}), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(Progress()->isHidden(), kWait);
    // The image stays loaded, but only opening it again enables the update.
    QVERIFY(ButtonsAre(true, false));
  }

  void removingTheBootloaderDisablesTheButtons() {
    Open();
    OpenImage(dir_->Write("image.bin", std::string(100, '\x5A')));
    transport_->Unplug("boot");
    QTRY_VERIFY_WITH_TIMEOUT(Shows(kRemoved), kWait);
    QVERIFY(ButtonsAre(false, false));
    // Its return brings the connect exchange back.
    transport_->Plug("boot", bootloader_);
    QTRY_COMPARE_WITH_TIMEOUT(From(kDeviceFound), (QStringList{kDeviceFound, kConnected}), kWait);
    QVERIFY(ButtonsAre(true, false));
  }

  void closingDuringAnUpdateAsksAndLeavesNoThreadBehind() {
    // The first write's answer is lost and its wait is long: the update runs until the window ends it.
    Open(LoseAnswerTo(3), kPatientTimings);
    OpenImage(dir_->Write("image.bin", std::string(100, '\x5A')));
    QTest::mouseClick(Button("update"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(kStart), kWait);

    QVERIFY(!window_->close());  // answered no
    QCOMPARE(close_questions_, 1);
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->updater().state(), core::UpdaterState::kUpdating);

    close_answer_ = true;
    QVERIFY(window_->close());  // the test's time limit catches a close that waits out the answer's minute
    QCOMPARE(close_questions_, 2);
    window_.reset();
  }

  void closingAtRestAsksNothing() {
    Open();
    QTRY_VERIFY_WITH_TIMEOUT(Shows(kConnected), kWait);
    QVERIFY(window_->close());
    QCOMPARE(close_questions_, 0);
  }

 private:
  std::unique_ptr<test_support::TempDir> dir_;
  std::shared_ptr<sim::SimulatedAdapter> bootloader_;
  common::hid::LoopbackTransport* transport_ = nullptr;
  std::unique_ptr<FlashgateWindow> window_;
  std::optional<std::filesystem::path> chosen_;
  int close_questions_ = 0;
  bool close_answer_ = false;
};

}  // namespace updater::gui

QTEST_MAIN(updater::gui::FlashgateWindowTest)
#include "flashgate_window_test.moc"
