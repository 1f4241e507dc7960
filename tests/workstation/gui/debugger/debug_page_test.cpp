// The debug tab as a user drives it, against the simulated adapter
// streaming touch frames: what a run shows in the graphs and tables, the CSV
// a Pause saves, the channel tick boxes, refusals and failures as message
// boxes, and the runs a tab switch or a close ends.
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/files/utf8_path.h"
#include "tests/workstation/debugger/expected_csv.h"
#include "tests/workstation/gui/support/debug_page_rig.h"
#include "workstation/debugger/debug_texts.h"
#include "workstation/gui/debugger/curve_graph_widget.h"
#include "workstation/gui/debugger/debug_pictures.h"

// Registers Tab so a QTest data column can carry it, as switchingTabsStopsARun_data does.
Q_DECLARE_METATYPE(workstation::session::Tab)

namespace gui_test {
namespace {

namespace texts = workstation::debugger::texts;
using common::files::Utf8Of;
using workstation::debugger::RunState;
using workstation::session::Tab;

// Converts using the view's size, so the text need not end in a null character.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Reads in binary mode, so the \r\n line ends are compared byte for byte with the expected CSV.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The first `records` records of the command line's saved-data file for the
// simulated ZQ3105 with 6 channels, with its two header lines.
// The file the command line saves for the first `records` frames the
// simulated ZQ3101 (IC_type 5, six channels) sent.
std::string CommandLineCsv(const test_support::TappedSimulator& adapter, std::size_t records) {
  // Decodes what the adapter delivered as IC_type 5 with six channels. The list is then cut to the
  // records the page kept, or left whole if fewer were delivered, so the expected file covers
  // exactly those frames.
  auto frames = test_support::SentFrames(adapter.delivered(), 5, 6);
  frames.resize(std::min(frames.size(), records));
  return debugger_test::ExpectedCsv(frames, 5, 6);
}

// Collects only files whose names end in SaveData.csv, so other files in the rig's directory do
// not count.
std::vector<std::filesystem::path> SavedFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (Utf8Of(entry.path().filename()).ends_with("SaveData.csv")) files.push_back(entry.path());
  }
  return files;
}

// Pixels of `colour` in a graph as it paints now.
int PixelsOf(QWidget* graph, QColor colour) {
  // Converting to RGB32 lets pixels compare exactly with the opaque channel colours.
  const QImage image = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour ? 1 : 0;
  }
  return count;
}

// Looks the graphs up by their title texts and returns them in the order Baseline, Rawdata,
// Differ.
std::vector<QWidget*> Graphs(const DebugPageRig& rig) {
  return {rig.Find(Q(texts::kBaseline)), rig.Find(Q(texts::kRawdata)), rig.Find(Q(texts::kDiffer))};
}

// Returns the text of each message box that is now a child of the page. The tests compare this
// with a one-item list, so exactly one box must be showing.
QStringList MessageBoxTexts(const QWidget* page) {
  QStringList shown;
  for (const QMessageBox* box : page->findChildren<QMessageBox*>()) shown << box->text();
  return shown;
}

// Returns the first radio button whose label equals the text exactly, or nullptr if none does.
QRadioButton* Radio(const QWidget* page, std::string_view text) {
  for (QRadioButton* radio : page->findChildren<QRadioButton*>()) {
    if (radio->text() == Q(text)) return radio;
  }
  return nullptr;
}

// The commands the adapter received, as their codes.
std::vector<int> CommandsFrom(const test_support::TappedSimulator& adapter, std::size_t first) {
  std::vector<int> codes;
  const auto all = adapter.Codes();
  for (std::size_t i = first; i < all.size(); ++i) codes.push_back(all[i]);
  return codes;
}

// Slow enough that a test thread held up by a busy machine still finds
// fewer frames waiting than the command line's file holds.
constexpr std::uint32_t kSlowFrames = 20000;

// Channel 5's colour, drawn last of the simulator's six channels.
const QColor kChannel5(255, 0, 255);
// Channel 4's colour, which must still show once channel 5 is hidden.
const QColor kChannel4(255, 255, 0);

// Each slot builds its own DebugPageRig, so no test depends on another's page, adapter or files.
class DebugPageTest : public QObject {
  Q_OBJECT

 private slots:
  // After Connect alone the graphs hold no curve. Once frames stream, all three graphs show
  // channel 5, and the link, status, buttons and both tables reflect the run.
  void startShowsFramesInTheGraphsAndTables() {
    // Slow frames and a held stream: far fewer than the data table's 500 rows.
    DebugPageRig rig({.frame_interval_us = kSlowFrames});
    QVERIFY(rig.Connect());
    for (QWidget* graph : Graphs(rig)) QCOMPARE(PixelsOf(graph, kChannel5), 0);

    QVERIFY(rig.Stream(20));
    rig.Hold();
    QVERIFY(rig.Rendered());
    for (QWidget* graph : Graphs(rig)) QVERIFY2(PixelsOf(graph, kChannel5) > 0, qPrintable(graph->objectName()));
    QCOMPARE(rig.Find<QLineEdit>("channelCount")->text(), QStringLiteral("6"));
    QCOMPARE(rig.Find<QLabel>("linkLabel")->text(), QStringLiteral("IIC"));
    QCOMPARE(rig.Find<QLineEdit>("linkRate")->text(), QStringLiteral("100"));
    QCOMPARE(rig.Find<QLabel>("statusText")->text(), Q(texts::kFramesGood));
    // While a run is going, the Start button reads Stop and is disabled, and Pause is enabled.
    QCOMPARE(rig.Find<QAbstractButton>("start")->text(), Q(texts::kStop));
    QVERIFY(!rig.Find<QAbstractButton>("start")->isEnabled());
    QVERIFY(rig.Find<QAbstractButton>("pause")->isEnabled());

    // The simulator's baselines are steady: 2000, 2010, ... 2050.
    const QAbstractItemModel* parameters = rig.Find<QTableView>("parametersTable")->model();
    // There are seven columns, a label column followed by one column for each of the six channels.
    QCOMPARE(parameters->columnCount(), 7);
    for (int channel = 0; channel < 6; ++channel) {
      // Row 0 holds the channel numbers and row 1 the baselines, so channel 5 shows 2050.
      QCOMPARE(parameters->index(0, channel + 1).data().toString(), QString::number(channel));
      QCOMPARE(parameters->index(1, channel + 1).data().toString(), QString::number(2000 + 10 * channel));
      // Every channel's header starts ticked, so each curve is shown.
      QCOMPARE(parameters->headerData(channel + 1, Qt::Horizontal, Qt::CheckStateRole).value<Qt::CheckState>(),
               Qt::Checked);
    }
    const QAbstractItemModel* data = rig.Find<QTableView>("dataTable")->model();
    QCOMPARE(data->columnCount(), 7);
    // The last column is headed by channel number 5.
    QCOMPARE(data->headerData(6, Qt::Horizontal).toString(), QStringLiteral("5"));
    QVERIFY(data->rowCount() >= 20);
    // Rawdata is the data kind until the settings say otherwise: the first
    // row holds the simulator's first raw values.
    QCOMPARE(data->index(0, 1).data().toString(), QStringLiteral("2303"));
    QCOMPARE(data->index(0, 6).data().toString(), QStringLiteral("2047"));
  }

  // A Pause with Save data ticked writes exactly one SaveData.csv. Its content must equal the file
  // the command line writes for the same number of records.
  void pauseWithSaveDataWritesTheCommandLinesCsv() {
    DebugPageRig rig({.frame_interval_us = kSlowFrames});
    QVERIFY(rig.Connect());
    rig.Click("saveData");
    QVERIFY(rig.Stream(5));
    rig.Click("pause");
    const std::size_t saved = rig.debug().records().size();
    QVERIFY(saved <= 45);
    const auto files = SavedFiles(rig.dir.path());
    QCOMPARE(files.size(), std::size_t{1});
    QCOMPARE(Utf8Of(files[0].filename()), std::string("2018-5-3-14-7-9-SaveData.csv"));
    // Both the expected and the actual file use the records the page kept, so Pause must save
    // every one of them and nothing else.
    QCOMPARE(ReadFile(files[0]), CommandLineCsv(*rig.adapter, saved));
    QVERIFY(rig.Rendered());
    // After the pause the button reads Continue and Start is enabled again.
    QCOMPARE(rig.Find<QAbstractButton>("pause")->text(), Q(texts::kContinue));
    QVERIFY(rig.Find<QAbstractButton>("start")->isEnabled());
  }

  // Without Save data ticked, a Pause leaves no SaveData.csv behind.
  void pauseWithoutSaveDataWritesNothing() {
    DebugPageRig rig;
    QVERIFY(rig.Connect());
    QVERIFY(rig.Stream(5));
    rig.Click("pause");
    QVERIFY(SavedFiles(rig.dir.path()).empty());
  }

  // Frames come every 500 µs, so 520 or more arrive and the data table must have started over.
  void dataTableStartsAfreshPast500Rows() {
    DebugPageRig rig({.frame_interval_us = 500});
    QVERIFY(rig.Connect());
    QVERIFY(rig.Stream(520));
    rig.Hold();
    QVERIFY(rig.Rendered());
    const auto& records = rig.debug().records();
    const QAbstractItemModel* data = rig.Find<QTableView>("dataTable")->model();
    // Rows 1..501 filled the table; the 502nd frame started it again.
    const std::size_t rows = (records.size() - 1) % 501 + 1;
    QCOMPARE(static_cast<std::size_t>(data->rowCount()), rows);
    const std::size_t first = records.size() - rows;
    for (int channel = 0; channel < 6; ++channel) {
      // The first row shows the raw values of the record that restarted the table.
      QCOMPARE(data->index(0, channel + 1).data().toString(),
               QString::number(records[first].raw[static_cast<std::size_t>(channel)]));
    }
  }

  // With bad parity every frame fails. The status shows the frame-error text, the lamp turns to
  // kFrameError, and no record is kept.
  void frameErrorsShowInTheStatusTextAndLamp() {
    sim::Faults faults;
    faults.bad_parity = true;
    DebugPageRig rig({.faults = faults});
    QVERIFY(rig.Connect());
    rig.Click("start");
    // Polls until the text matches or kSafetyCapMs has passed.
    QTRY_COMPARE_WITH_TIMEOUT(rig.Find<QLabel>("statusText")->text(), Q(texts::kFrameError), kSafetyCapMs);
    QCOMPARE(rig.Find<workstation::gui::debugger::StatusLamp>("statusLamp")->lamp(),
             workstation::debugger::Lamp::kFrameError);
    QVERIFY(rig.debug().records().empty());
  }

  // Choosing Differ during a run changes only the rows added after the click. Earlier rows keep
  // their raw values.
  void dataKindChosenMidRunShowsInNewRowsOnly() {
    DebugPageRig rig({.frame_interval_us = kSlowFrames});
    QVERIFY(rig.Connect());
    QVERIFY(rig.Stream(5));
    // Tab index 1 holds the Differ radio button, which must be visible before it can take the
    // click.
    rig.page->findChild<QTabBar*>()->setCurrentIndex(1);
    QVERIFY(rig.Rendered());
    QRadioButton* differ = Radio(rig.page.get(), "Differ");
    QVERIFY(differ->isVisible());
    QTest::mouseClick(differ, Qt::LeftButton);
    // The record count right after the click marks the first row that may show differ values. The
    // wait then lets five more records arrive.
    const std::size_t first_differ = rig.debug().records().size();
    QVERIFY(QTest::qWaitFor([&] { return rig.debug().records().size() >= first_differ + 5; }, kSafetyCapMs));
    rig.Hold();
    QVERIFY(rig.Rendered());
    const auto& records = rig.debug().records();
    const QAbstractItemModel* data = rig.Find<QTableView>("dataTable")->model();
    QCOMPARE(static_cast<std::size_t>(data->rowCount()), records.size());
    // Checks the last row recorded before the click, which shows raw values, and the newest row,
    // which shows differ values.
    for (const std::size_t row : {first_differ - 1, records.size() - 1}) {
      const auto& shown = row < first_differ ? records[row].raw : records[row].differ;
      for (int channel = 0; channel < 6; ++channel) {
        QCOMPARE(data->index(static_cast<int>(row), channel + 1).data().toString(),
                 QString::number(shown[static_cast<std::size_t>(channel)]));
      }
    }
  }

  void untickingAChannelHidesItsCurvesInAllThreeGraphs() {
    DebugPageRig rig;
    QVERIFY(rig.Connect());
    QVERIFY(rig.Stream(10));
    rig.Hold();
    QVERIFY(rig.Rendered());
    for (QWidget* graph : Graphs(rig)) QVERIFY(PixelsOf(graph, kChannel5) > 0);

    auto* table = rig.Find<QTableView>("parametersTable");
    QHeaderView* header = table->horizontalHeader();
    // Channel 5 is column 6 because column 0 holds the row labels.
    const int column = 6;  // channel 5
    // A click in the middle of the channel's header section toggles its tick.
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    QVERIFY(rig.Rendered());
    QCOMPARE(table->model()->headerData(column, Qt::Horizontal, Qt::CheckStateRole).value<Qt::CheckState>(),
             Qt::Unchecked);
    for (QWidget* graph : Graphs(rig)) {
      QVERIFY2(PixelsOf(graph, kChannel5) == 0, qPrintable(graph->objectName()));
      QVERIFY2(PixelsOf(graph, kChannel4) > 0, "the channel below shows through");
    }

    // A second click ticks the channel again, and its curves come back in all three graphs.
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    QVERIFY(rig.Rendered());
    for (QWidget* graph : Graphs(rig)) QVERIFY(PixelsOf(graph, kChannel5) > 0);
  }

  void yLimitsNotInOrderRefuseStart_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // 9000 lies above the default Baseline maximum of 8192. A Rawdata maximum of 0 equals the
    // default minimum of 0. -2000 lies below the default Differ minimum of -1000 and is refused
    // only when compared with its sign.
    QTest::newRow("Baseline lower above upper") << "Baseline_Ymin"
                                                << "9000" << Q(texts::kBaselineLimits);
    QTest::newRow("Rawdata upper equal to lower") << "Rawdata_Ymax"
                                                  << "0" << Q(texts::kRawdataLimits);
    QTest::newRow("Differ compared with sign") << "Differ_Ymax"
                                               << "-2000" << Q(texts::kDifferLimits);
  }
  void yLimitsNotInOrderRefuseStart() {
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(QString, message);
    DebugPageRig rig;
    QVERIFY(rig.Connect());
    auto* field = rig.Find<QLineEdit>(edit);
    QVERIFY(field != nullptr);
    // Selecting all first makes the typed keys replace the field's text.
    field->selectAll();
    QTest::keyClicks(field, value);
    // Counting the codes sent so far lets the check below show that a refused Start sends nothing.
    const std::size_t sent = rig.adapter->Codes().size();
    rig.Click("start");
    QTRY_COMPARE_WITH_TIMEOUT(MessageBoxTexts(rig.page.get()), QStringList{message}, kSafetyCapMs);
    QCOMPARE(rig.debug().run_state(), RunState::kIdle);
    QCOMPARE(rig.Find<QAbstractButton>("start")->text(), Q(texts::kStart));
    QVERIFY(CommandsFrom(*rig.adapter, sent).empty());
  }

  void supplyFailureShowsItsTextAndEndsTheRun_data() {
    QTest::addColumn<QString>("supply");
    QTest::addColumn<int>("sent");  // byte 2 of 0xB1
    QTest::addColumn<QString>("message");
    QTest::newRow("internal 3 V") << "内部3V" << 0 << Q(texts::kInternalSupplyFailed);
    QTest::newRow("internal 5 V") << "内部5V" << 1 << Q(texts::kInternalSupplyFailed);
    QTest::newRow("external") << "外部供电" << 2 << Q(texts::kExternalSupplyMissing);
  }
  // With the power fault, Start sends exactly one 0xB1 command carrying the chosen supply in byte
  // 2 (0, 1 or 2). The page then shows the matching failure text and returns to idle, with Start
  // enabled and Pause disabled.
  void supplyFailureShowsItsTextAndEndsTheRun() {
    QFETCH(QString, supply);
    QFETCH(int, sent);
    QFETCH(QString, message);
    sim::Faults faults;
    faults.power_fail = true;
    DebugPageRig rig({.faults = faults});
    QVERIFY(rig.Connect());
    QRadioButton* radio = Radio(rig.page.get(), supply.toStdString());
    QVERIFY(radio != nullptr);
    QTest::mouseClick(radio, Qt::LeftButton);
    rig.Click("start");
    QTRY_COMPARE_WITH_TIMEOUT(MessageBoxTexts(rig.page.get()), QStringList{message}, kSafetyCapMs);
    QCOMPARE(rig.adapter->Sent(0xB1).size(), std::size_t{1});
    // Reads byte 2 of the first 0xB1 command as an int for the comparison.
    QCOMPARE(int{rig.adapter->Sent(0xB1).front()[2]}, sent);
    QVERIFY(rig.Rendered());
    QCOMPARE(rig.debug().run_state(), RunState::kIdle);
    QCOMPARE(rig.Find<QAbstractButton>("start")->text(), Q(texts::kStart));
    QVERIFY(rig.Find<QAbstractButton>("start")->isEnabled());
    QCOMPARE(rig.Find<QAbstractButton>("pause")->text(), Q(texts::kPause));
    QVERIFY(!rig.Find<QAbstractButton>("pause")->isEnabled());
  }

  // Selecting the debug tab again ends the run just as leaving it does.
  void switchingTabsStopsARun_data() {
    QTest::addColumn<Tab>("tab");
    QTest::newRow("to the programming tab") << Tab::kProgramming;
    QTest::newRow("to the debug tab") << Tab::kDebug;
  }
  // Whichever tab is chosen, the run ends with commands 0xB4 then 0xB5, and the channel count
  // falls back to 0.
  void switchingTabsStopsARun() {
    QFETCH(Tab, tab);
    DebugPageRig rig;
    QVERIFY(rig.Connect());
    QVERIFY(rig.Stream(5));
    const std::size_t sent = rig.adapter->Codes().size();
    rig.session->SwitchTab(tab);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Find<QAbstractButton>("start")->text(), Q(texts::kStart), kSafetyCapMs);
    QVERIFY(rig.Rendered());
    QVERIFY(rig.Find<QAbstractButton>("start")->isEnabled());
    QCOMPARE(rig.Find<QAbstractButton>("pause")->text(), Q(texts::kPause));
    QVERIFY(!rig.Find<QAbstractButton>("pause")->isEnabled());
    QCOMPARE(rig.Find<QLineEdit>("channelCount")->text(), QStringLiteral("0"));
    QCOMPARE(CommandsFrom(*rig.adapter, sent), (std::vector<int>{0xB4, 0xB5}));
  }

  // Shutting down with Save data ticked writes the same file a Pause would and sends 0xB4 and
  // 0xB5, as a tab switch does. Shutdown must return an empty result.
  void closingDuringARunSavesWhatAPauseWould() {
    DebugPageRig rig({.frame_interval_us = kSlowFrames});
    QVERIFY(rig.Connect());
    rig.Click("saveData");
    QVERIFY(rig.Stream(5));
    const std::size_t sent = rig.adapter->Codes().size();
    QVERIFY(rig.session->Shutdown().empty());
    const std::size_t saved = rig.debug().records().size();
    const auto files = SavedFiles(rig.dir.path());
    QCOMPARE(files.size(), std::size_t{1});
    QCOMPARE(ReadFile(files[0]), CommandLineCsv(*rig.adapter, saved));
    QCOMPARE(CommandsFrom(*rig.adapter, sent), (std::vector<int>{0xB4, 0xB5}));
  }

  void ctkPanelShowsOnlyWhileItsSwitchIsOnForChipsThatTakeIt_data() {
    QTest::addColumn<int>("IC_type");
    QTest::addColumn<bool>("shown");
    QTest::newRow("ZQ3105 takes the parameter set") << 5 << true;
    QTest::newRow("ZQ3101 does not") << 0 << false;
  }
  // The panel and the modify button start hidden. Ctrl+Shift+K shows them only for the IC_type
  // that takes the parameter set, and selecting the debug tab turns the switch off again.
  void ctkPanelShowsOnlyWhileItsSwitchIsOnForChipsThatTakeIt() {
    QFETCH(int, IC_type);
    QFETCH(bool, shown);
    DebugPageRig rig({.IC_type = IC_type});
    QWidget* panel = rig.Find("ctkPanel");
    QWidget* modify = rig.Find("modify");
    QVERIFY(!panel->isVisible());
    QVERIFY(!modify->isVisible());
    // The key click reaches the page only once its window is active.
    rig.page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.page.get()));
    QTest::keyClick(rig.page.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(rig.Rendered());
    QCOMPARE(panel->isVisible(), shown);
    QCOMPARE(modify->isVisible(), shown);
    rig.session->SwitchTab(Tab::kDebug);
    QVERIFY(rig.Rendered());
    QVERIFY2(!panel->isVisible(), "selecting the debug tab turns the switch off");
  }
};

}  // namespace
}  // namespace gui_test

// QTEST_MAIN creates the application object and runs each private slot as a test. The .moc include
// supplies the Q_OBJECT code for the class in this file.
QTEST_MAIN(gui_test::DebugPageTest)
#include "debug_page_test.moc"
