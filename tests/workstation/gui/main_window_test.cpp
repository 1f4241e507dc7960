// The workstation's window driven as a user drives it, against the
// simulated adapter inside the process.
#include "workstation/gui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "common/files/utf8_path.h"
#include "common/gui/operation_progress.h"
#include "common/gui/single_instance.h"
#include "common/hid/loopback_transport.h"
#include "sim/simulated_adapter.h"
#include "tests/support/csv_records.h"
#include "tests/support/temp_dir.h"
#include "workstation/images/file_dialogs.h"
#include "workstation/operations/control_ids.h"
#include "workstation/operations/page_texts.h"
#include "workstation/shell/init_parameters.h"

namespace workstation::gui {
namespace {

constexpr int kWait = 15000;  // a safety cap: every wait ends on the event it waits for
namespace controls = operations::controls;
namespace texts = operations::texts;
using common::files::Utf8Of;

// The file dialogs, answered by the test; what they were asked is kept.
class ScriptedChooser final : public images::PathChooser {
 public:
  std::optional<std::filesystem::path> open;
  std::optional<std::filesystem::path> save;
  std::vector<std::string> filters;
  std::string suggested;

  std::optional<std::filesystem::path> ChooseFileToOpen(std::string_view filter) override {
    filters.emplace_back(filter);
    return open;
  }
  std::optional<std::filesystem::path> ChooseFileToSave(std::string_view suggested_name,
                                                        std::string_view filter) override {
    filters.emplace_back(filter);
    suggested = suggested_name;
    return save;
  }
};

std::string ReadParameters(const test_support::TempDir& dir) { return test_support::ReadFile(dir / "Parameters.ini"); }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // A shown window on the simulated adapter with its target chip `IC_type`
  // (none: the chip the window last closed with).
  MainWindow& Open(std::optional<int> IC_type, sim::Faults faults = {}, std::uint32_t usb_frame_us = 0) {
    session::SessionOptions options;
    options.adapter = "sim";
    options.parameters = *dir_ / "Parameters.ini";
    options.chip = IC_type;
    options.simulator.faults = faults;
    options.simulator.latency.usb_frame_us = usb_frame_us;
    auto chooser = std::make_unique<ScriptedChooser>();
    chooser_ = chooser.get();
    std::string error;
    window_ = MainWindow::Open(options, error, std::move(chooser));
    if (!window_) qFatal("%s", error.c_str());
    window_->resize(1280, 800);
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("window not active");
    return *window_;
  }
  common::gui::MessageList& Messages() { return window_->programming_page().messages(); }
  QPushButton* Button(int id) { return window_->findChild<QPushButton*>(QStringLiteral("button%1").arg(id)); }
  bool Connected() {
    return QTest::qWaitFor([&] { return Messages().Shows(QStringLiteral("与下位机USB通信建立成功!")); }, kWait);
  }
  bool ShowsBox(const QString& text) {
    const auto boxes = window_->findChildren<QMessageBox*>();
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const QMessageBox* box) { return box->isVisible() && box->text() == text; });
  }
  // Picks the entry of a list by keyboard, as a user moves through it.
  static void ChooseByKeys(QComboBox* list, int entry) {
    list->setFocus();
    while (list->currentIndex() < entry) QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > entry) QTest::keyClick(list, Qt::Key_Up);
  }
  // Loads the example image through "打开文件" and the (scripted) Open dialog.
  void OpenExample() {
    chooser_->open = std::filesystem::path(ORVIK_EXAMPLE_HEX);
    QTest::mouseClick(Button(controls::kOpenFile), Qt::LeftButton);
  }

  std::unique_ptr<test_support::TempDir> dir_;
  std::unique_ptr<MainWindow> window_;
  ScriptedChooser* chooser_ = nullptr;

 private slots:
  void init() { dir_ = std::make_unique<test_support::TempDir>(); }
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  void oneClickWriteEndsInSuccessAndTheOkPicture() {
    Open(10);
    QVERIFY(Connected());
    OpenExample();
    QCOMPARE(chooser_->filters.back(), std::string(images::kOpenImageFilter));
    QVERIFY(Messages().lines().last().startsWith(QStringLiteral("打开文件的CheckSum值为：0x")));
    QVERIFY(window_->findChild<QWidget*>(QStringLiteral("writeBuffer"))
                ->property("plainText")
                .toString()
                .startsWith(QStringLiteral("0x00000: ")));

    QTest::mouseClick(Button(controls::kWriteFlash), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Messages().Shows(QStringLiteral("芯片烧录成功!")), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(window_->programming_page().result(), operations::ResultPicture::kOk, kWait);
    QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("resultPicture"))->property("picture").toString(),
             QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(Button(controls::kWriteFlash)->isEnabled(), kWait);
    // The newest line is selected, once the burst of lines is on screen.
    QTRY_VERIFY_WITH_TIMEOUT(!Messages().pending(), kWait);
    QCOMPARE(Messages().currentRow(), Messages().count() - 1);
    QCOMPARE(Messages().currentItem()->text(), QStringLiteral("芯片烧录成功!"));
  }

  // The production log of Parameters.ini: named when the window starts, and
  // a record per click of "一键写Flash".
  void theOneClickWriteIsLoggedWhereParametersIniSays() {
    const auto log = *dir_ / "line.csv";
    dir_->Write("Parameters.ini", "[ProductionLog]\r\nLogFile=" + Utf8Of(log) + "\r\n");
    Open(10);
    QVERIFY(Messages().Shows(QStringLiteral("生产记录文件：") + QString::fromStdString(Utf8Of(log))));
    QVERIFY(Connected());
    OpenExample();
    QTest::mouseClick(Button(controls::kWriteFlash), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window_->programming_page().result(), operations::ResultPicture::kOk, kWait);
    const auto rows = test_support::ParseCsv(test_support::ReadFile(log));
    QVERIFY(rows && rows->size() == 2);  // the header and the write's record
    const std::vector<std::string>& record = rows->back();
    QCOMPARE(record[1], std::string("sim:0"));
    QCOMPARE(record[3], std::string("ZQ4905/ZQ4805"));  // the chip list's label
    QCOMPARE(record[4], std::string("touch_demo.hex"));
    QCOMPARE(record[7], std::string("succeeded"));
  }

  void aFailedVerificationShowsNgAndTheFailureLines() {
    sim::Faults faults;
    faults.corrupt_read_at = 0x10;
    Open(10, faults);
    QVERIFY(Connected());
    OpenExample();
    QTest::mouseClick(Button(controls::kWriteFlash), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window_->programming_page().result(), operations::ResultPicture::kNg, kWait);
    QVERIFY(Messages().Shows(QStringLiteral("编程器:读FLASH CHECK出错，请重新连接烧录！")));
    QVERIFY(Messages().lines().last().startsWith(QStringLiteral("首个不同地址：0x0010，")));
    QVERIFY(!Messages().Shows(QStringLiteral("芯片烧录成功!")));
    QTRY_VERIFY_WITH_TIMEOUT(Button(controls::kWriteFlash)->isEnabled(), kWait);
  }

  void switchingChipShowsItsPageAndEepromButtonsAndCloseSavesIt() {
    struct Case {
      int IC_type;
      const char* page;
      bool eeprom;
    };
    dir_->Write("Parameters.ini", "[InitParameters]\r\nm_ictype=5\r\n");
    Open(std::nullopt);
    auto* chips = window_->findChild<QComboBox*>(QStringLiteral("chips"));
    QCOMPARE(chips->currentIndex(), 5);
    QCOMPARE(chips->currentText(), QStringLiteral("ZQ3105/54/07"));
    QCOMPARE(window_->programming_page().shown_chip_page()->objectName(), QStringLiteral("CZQ3106Confg"));
    for (const Case& c : {Case{0, "CZQ3120Confg", false}, Case{1, "CZQ3101Confg", false}, Case{8, "CMCU01Confg", false},
                          Case{11, "CMCU02Confg", true}, Case{13, "CMCU04", true}, Case{5, "CZQ3106Confg", true}}) {
      ChooseByKeys(chips, c.IC_type);
      QCOMPARE(window_->session().IC_type(), c.IC_type);
      QCOMPARE(window_->programming_page().shown_chip_page()->objectName(), QString::fromLatin1(c.page));
      QCOMPARE(Button(controls::kWriteEeprom)->isEnabled(), c.eeprom);
      QCOMPARE(Button(controls::kReadEeprom)->isEnabled(), c.eeprom);
    }
    ChooseByKeys(chips, 7);
    QVERIFY(ReadParameters(*dir_).find("m_ictype=5") != std::string::npos);  // saved only at close
    window_->close();
    QCOMPARE(shell::ReadSavedIcType(common::ini::PrivateProfile(*dir_ / "Parameters.ini")).IC_type, 7);
  }

  // The adapter unplugged and plugged in again, as the device watch sees it.
  void theAdapterLeavingAndComingBackIsReportedAndFoundAgain() {
    Open(10);
    QVERIFY(Connected());
    auto& devices = dynamic_cast<common::hid::LoopbackTransport&>(window_->session().transport());
    const std::string path = window_->session().link().device_path();
    devices.Unplug(path);
    QTRY_VERIFY_WITH_TIMEOUT(Messages().Shows(QStringLiteral("设备被拔出")), kWait);
    QVERIFY(!window_->session().link().is_open());

    sim::SimOptions adapter;
    adapter.chip = 10;
    devices.Plug(path, std::make_shared<sim::SimulatedAdapter>(adapter));
    QTRY_VERIFY_WITH_TIMEOUT(Messages().Shows(QStringLiteral("设备已连接")), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(Messages().lines().count(QStringLiteral("与下位机USB通信建立成功!")), 2, kWait);
    QVERIFY(window_->session().link().is_open());
  }

  void aChipPageChoiceChangesItsByteAndSaveWritesIt() {
    Open(1);
    ChipPageWidget* page = window_->programming_page().shown_chip_page();
    auto* label = page->findChild<QLabel*>(QStringLiteral("byteLabel0"));
    QCOMPARE(label->text(), QStringLiteral("CFG_0 = 0xea"));
    auto* rb = page->findChild<QComboBox*>(QStringLiteral("control1056"));
    QCOMPARE(rb->accessibleName(), QStringLiteral("Rb阻值"));
    ChooseByKeys(rb, 1);  // 10K: bits 5..4 become 11
    QCOMPARE(label->text(), QStringLiteral("CFG_0 = 0xfa"));
    QVERIFY(!std::filesystem::exists(*dir_ / "Parameters.ini"));  // nothing is written before the save button
    auto* save = page->findChild<QPushButton*>(QStringLiteral("save"));
    QCOMPARE(save->text(), QStringLiteral("保存配置字"));
    QTest::mouseClick(save, Qt::LeftButton);
    const std::string saved = ReadParameters(*dir_);
    QVERIFY(saved.find("m_com_ZQ3101_Rb=1") != std::string::npos);
    QVERIFY(saved.find("m_n_ZQ3101_CFG0=250") != std::string::npos);
  }

  // Every control of the window and of all sixteen chip pages, shown or not,
  // takes the focus by Tab and has a name a screen reader can say: its text,
  // or for lists, edits and tables the caption beside them.
  void everyControlIsReachableByKeyboardAndNamed() {
    Open(1);
    const auto is_control = [](const QWidget* widget) {
      return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
             qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QLineEdit*>(widget) != nullptr ||
             qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
             (qobject_cast<const QAbstractItemView*>(widget) != nullptr &&
              qobject_cast<const QHeaderView*>(widget) == nullptr);
    };
    // A control's own parts (a list's popup, a table's corner button, the menu
    // bar's overflow) are reached through it; the Help menu through Alt+H.
    const auto part_of_another = [&](const QWidget* widget) {
      for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (is_control(up) || qobject_cast<const QTabBar*>(up) != nullptr ||
            qobject_cast<const QMenuBar*>(up) != nullptr)
          return true;
      }
      return false;
    };
    QStringList faults;
    for (const QWidget* widget : window_->findChildren<QWidget*>()) {
      if (!is_control(widget) || part_of_another(widget)) continue;
      QString name = widget->accessibleName();
      if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button != nullptr && name.isEmpty())
        name = button->text();
      const QString which = widget->objectName() + QLatin1Char(' ') + QLatin1String(widget->metaObject()->className());
      if (name.trimmed().isEmpty()) faults << which + QStringLiteral(" has no name");
      if ((widget->focusPolicy() & Qt::TabFocus) == 0) faults << which + QStringLiteral(" takes no Tab focus");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
  }

  void englishChangesTabsCaptionButtonsPanesAndTheMcu01Page() {
    Open(8);  // ZQ4902AM: its configuration page is the one that follows the language
    QCOMPARE(window_->windowTitle(), QStringLiteral("调试烧录--V1.0.1.1a(客户端)"));
    auto* tabs = window_->findChild<QTabWidget*>(QStringLiteral("tabs"));
    auto* panes = window_->findChild<QTabWidget*>(QStringLiteral("panes"));
    auto* write_pane = window_->findChild<QPlainTextEdit*>(QStringLiteral("writeBuffer"));
    auto* protection =
        window_->programming_page().shown_chip_page()->findChild<QCheckBox*>(QStringLiteral("control1363"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("烧录"));
    QCOMPARE(protection->text(), QStringLiteral("INF写擦除保护"));
    OpenExample();
    panes->setCurrentIndex(1);

    ChooseByKeys(window_->findChild<QComboBox*>(QStringLiteral("languages")), 1);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Debug Tools--V1.0.1.0a(Guest)"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("Program"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Debug"));
    QCOMPARE(window_->findChild<QPushButton*>(QStringLiteral("wiring"))->text(), QStringLiteral("connections"));
    QCOMPARE(Button(controls::kWriteFlash)->text(), QStringLiteral("Download"));
    QCOMPARE(Button(controls::kPower3V)->text(), QStringLiteral("3V"));
    QCOMPARE(panes->tabText(1), QStringLiteral("Write Buf"));
    QCOMPARE(panes->currentIndex(), 0);
    QCOMPARE(write_pane->toPlainText(), QStringLiteral("NULL\n"));  // the image stays loaded
    QCOMPARE(protection->text(), QStringLiteral("InfWriteProtection"));

    ChooseByKeys(window_->findChild<QComboBox*>(QStringLiteral("languages")), 0);
    QCOMPARE(window_->windowTitle(), QStringLiteral("调试烧录--V1.0.1.0a(客户端)"));
    QCOMPARE(write_pane->toPlainText(), QStringLiteral("还未打开文件,写缓冲为空.\n"));
    QCOMPARE(protection->text(), QStringLiteral("INF写擦除保护"));
  }

  // "接线说明" shows the wiring window, made hidden at start; closing it only
  // hides it. The "调试" tab holds the debug page.
  void theWiringButtonShowsTheWiringWindowAndTheDebugTabHoldsTheDebugPage() {
    Open(1);
    auto* button = window_->findChild<QPushButton*>(QStringLiteral("wiring"));
    QCOMPARE(button->text(), QStringLiteral("接线说明"));
    QVERIFY(!window_->wiring_window().isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&window_->wiring_window()));
    window_->wiring_window().close();
    QVERIFY(!window_->wiring_window().isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(window_->wiring_window().isVisible());
    QCOMPARE(window_->findChild<QTabWidget*>(QStringLiteral("tabs"))->widget(1), &window_->debug_page());
  }

  // The platform has no system menu for it: the about box sits in the Help menu.
  void theHelpMenuOpensTheAboutBox() {
    Open(1);
    QString caption;
    QStringList lines;
    QTimer::singleShot(0, this, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      caption = box->windowTitle();
      for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) lines << label->text();
      }
      QTest::keyClick(box, Qt::Key_Return);  // 确定, the default button
    });
    const QList<QAction*> items = window_->findChild<QMenu*>(QStringLiteral("helpMenu"))->actions();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.front()->text(), QStringLiteral("关于 Orvik(&A)..."));
    items.front()->trigger();
    QCOMPARE(caption, QStringLiteral("关于 Orvik"));
    QCOMPARE(lines, (QStringList{QStringLiteral("SoftWare:QOR_SW_Debug_V1.0.1.1a.exe"),
                                 QStringLiteral("FirmWare:QOR_FW_Debug_V1.0.1.1a.bin"),
                                 QStringLiteral("HardWare:USB调试烧录器-V1.4")}));
  }

  // Typing into a cell of either table, as a user does; the delegate commits after Return.
  static void TypeIntoCell(QTableView* table, const QModelIndex& cell, Qt::Key first, Qt::Key second) {
    table->setFocus();
    table->setCurrentIndex(cell);
    QTest::keyClick(table, first);  // typing starts the in-place editor
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, second);
  }

  void anEepromCellEditLandsInTheBufferTheChipKeepsItIn() {
    struct Case {
      int IC_type;
      const char* table;
      bool stored;
    };
    // ZQ4904 keeps its EEPROM data in the EEPROM write buffer, whichever table
    // was edited; ZQ3101 has no EEPROM, so an edit changes no buffer.
    for (const Case& c : {Case{11, "eepromWrite", true}, Case{11, "eepromRead", true}, Case{1, "eepromWrite", false}}) {
      Open(c.IC_type);
      auto* panes = window_->findChild<QTabWidget*>(QStringLiteral("panes"));
      auto* table = window_->findChild<QTableView*>(QString::fromLatin1(c.table));
      panes->setCurrentWidget(table);
      const QModelIndex cell = table->model()->index(1, 3);  // row 0x0008, column titled "2"
      QCOMPARE(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("2"));
      QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("0x0008"));
      TypeIntoCell(table, cell, Qt::Key_5, Qt::Key_A);
      QTest::keyClick(table->viewport()->findChild<QLineEdit*>(), Qt::Key_Return);
      QTRY_COMPARE_WITH_TIMEOUT(cell.data().toString(), QStringLiteral("5a"), kWait);
      QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
      const auto& buffers = window_->session().buffers();
      QCOMPARE(buffers.eeprom_write[10], c.stored ? 0x5A : 0xFF);
      QCOMPARE(buffers.eeprom_write[9], 0xFF);
      QVERIFY(std::all_of(buffers.eeprom_read.begin(), buffers.eeprom_read.end(), [](auto b) { return b == 0xFF; }));
      QVERIFY(std::none_of(buffers.write.buffer.begin(), buffers.write.buffer.end(), [](auto b) { return b == 0x5A; }));

      // An edit still open when the window goes commits into a session that is gone.
      TypeIntoCell(table, table->model()->index(2, 1), Qt::Key_1, Qt::Key_2);
      window_.reset();
      // Gone without a close (the program told to quit), it still saved the chip.
      QCOMPARE(shell::ReadSavedIcType(common::ini::PrivateProfile(*dir_ / "Parameters.ini")).IC_type, c.IC_type);
    }
  }

  void aProductionFileIsSavedWhereTheSaveDialogSaysAndChoosesItsChip() {
    Open(1);
    OpenExample();
    chooser_->save = *dir_ / "made";
    QTest::mouseClick(Button(texts::kCreateProductionFile), Qt::LeftButton);
    QCOMPARE(chooser_->filters.back(), std::string(images::kSaveProductionFilter));
    QVERIFY(chooser_->suggested.starts_with("ZQ3101量产_0x"));
    QVERIFY(Messages().Shows(QStringLiteral("VX文件已生成！")));
    QVERIFY(std::filesystem::exists(*dir_ / "made.vx"));
    QVERIFY(ShowsBox(QStringLiteral("VX文件已生成！")));
    for (QMessageBox* box : window_->findChildren<QMessageBox*>()) QTest::keyClick(box, Qt::Key_Return);
    // A second click has no image left to convert.
    QTest::mouseClick(Button(texts::kCreateProductionFile), Qt::LeftButton);
    QVERIFY(ShowsBox(QStringLiteral("请先打开待转换的Hex文件！")));

    // Opened under another chip, the file selects its own in the list and
    // locks the user-byte boxes of its page.
    auto* chips = window_->findChild<QComboBox*>(QStringLiteral("chips"));
    ChooseByKeys(chips, 0);
    chooser_->open = *dir_ / "made.vx";
    QTest::mouseClick(Button(controls::kOpenFile), Qt::LeftButton);
    QCOMPARE(window_->session().IC_type(), 1);
    QCOMPARE(chips->currentIndex(), 1);
    ChipPageWidget* page = window_->programming_page().shown_chip_page();
    QCOMPARE(page->objectName(), QStringLiteral("CZQ3101Confg"));
    QVERIFY(!page->findChild<QComboBox*>(QStringLiteral("control1056"))->isEnabled());
  }

  void theWindowMovesAndClosesDuringAWrite() {
    Open(10, {}, 1000);  // answers wait for 1 ms USB frames: 16 KiB take a while
    QVERIFY(Connected());
    chooser_->open = dir_->Write("image.bin", std::string(16 * 1024, '\x5A'));
    QTest::mouseClick(Button(controls::kOpenFile), Qt::LeftButton);
    auto* progress = window_->findChild<common::gui::OperationProgress*>();
    QSignalSpy moves(progress, &QProgressBar::valueChanged);
    QTest::mouseClick(Button(controls::kWriteFlash), Qt::LeftButton);
    // The bar moves while the link works: the window's thread is free.
    const auto partway = [&] {
      return std::any_of(moves.begin(), moves.end(), [](const QList<QVariant>& values) {
        const int percent = values.front().toInt();
        return percent > 0 && percent < 100;
      });
    };
    QTRY_VERIFY_WITH_TIMEOUT(partway(), kWait);
    QVERIFY(progress->isVisible());
    window_->close();  // the test's time limit catches a window that waits for its transfer
    QCOMPARE(shell::ReadSavedIcType(common::ini::PrivateProfile(*dir_ / "Parameters.ini")).IC_type, 10);
    window_.reset();
  }

  void aSecondInstanceHandsOverToTheFirst() {
    const QString key = QStringLiteral("orvik-test-%1").arg(QCoreApplication::applicationPid());
    const QString directory = QString::fromStdString(dir_->Utf8());
    common::gui::SingleInstance first(key, directory);
    QVERIFY(first.Claim());
    QSignalSpy activations(&first, &common::gui::SingleInstance::activationRequested);
    common::gui::SingleInstance second(key, directory);
    QVERIFY(!second.Claim());
    QVERIFY(activations.wait(kWait));
  }

  // The program itself, started twice: the second start ends at once and
  // leaves the first running.
  void aSecondStartOfTheProgramEndsAndLeavesTheFirst() {
    const std::filesystem::path runtime = *dir_ / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);  // as a runtime folder must be
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The lock's folder: the runtime folder, on Windows the temporary one.
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMP", "TEMP"})
      environment.insert(QString::fromLatin1(variable), QString::fromStdString(Utf8Of(runtime)));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList arguments{QStringLiteral("--adapter"), QStringLiteral("sim"), QStringLiteral("--settings"),
                                QString::fromStdString(dir_->Utf8())};
    const auto start = [&](QProcess& process) {
      process.setProcessEnvironment(environment);
      process.start(QStringLiteral(ORVIK_PROGRAM), arguments);
      return process.waitForStarted(kWait);
    };
    QProcess first;
    QVERIFY(start(first));
    // Locked means listening a moment later, which the second start waits for.
    const QString lock = QString::fromStdString(Utf8Of(runtime)) + QLatin1Char('/') +
                         common::gui::InstanceKey(QStringLiteral("orvik")) + QStringLiteral(".lock");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), kWait);

    QProcess second;
    QVERIFY(start(second));
    QVERIFY(second.waitForFinished(kWait));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished(kWait));
  }
};

}  // namespace workstation::gui

QTEST_MAIN(workstation::gui::MainWindowTest)
#include "main_window_test.moc"
