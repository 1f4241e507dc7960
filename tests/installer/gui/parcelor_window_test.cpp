// Parcelor's window driven as a user drives it, on temporary folders.
#include "installer/gui/parcelor_window.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/files/utf8_path.h"
#include "common/gui/operation_progress.h"
#include "installer/core/package_file.h"
#include "tests/support/temp_dir.h"

namespace installer::gui {
namespace {

namespace fs = std::filesystem;

constexpr int kWait = 15000;  // a safety cap: every wait ends on the event it waits for

void WriteFile(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  // Binary mode writes the CRLF line ends of the INI texts byte for byte.
  std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The text the window puts in its edit for a path: the path's UTF-8 form as a QString.
QString Shown(const fs::path& path) { return QString::fromStdString(common::files::Utf8Of(path)); }

}  // namespace

class ParcelorWindowTest : public QObject {
  Q_OBJECT

 private:
  // A shown window whose profile holds `profile`; the Keil folder starts as `keil`.
  ParcelorWindow& Open(std::string_view profile = {}) {
    WriteFile(files_.profile, profile);
    // The window calls this picker with a title and an optional starting folder. It records both
    // and answers with chosen_, where an empty chosen_ means the user cancelled.
    window_ = std::make_unique<ParcelorWindow>(files_, [this](const QString& title, const auto& preselected) {
      asked_title_ = title;
      asked_preselected_ = preselected;
      return chosen_;
    });
    window_->show();
    return *window_;
  }
  // Buttons are found by object name, so the window's buttons must carry the names used in these
  // tests.
  QPushButton* Button(const char* name) const { return window_->findChild<QPushButton*>(QString::fromLatin1(name)); }
  QStringList Log() const {
    // Splits the log box into lines, so tests can compare the whole log line by line.
    return window_->findChild<QPlainTextEdit*>(QStringLiteral("log"))->toPlainText().split(QLatin1Char('\n'));
  }

 private slots:
  // Qt runs init before each test function, so each test gets a fresh temporary folder and a
  // picker that answers cancel until chosen_ is set.
  void init() {
    dir_ = std::make_unique<test_support::TempDir>();
    // The paths in order: the profile, the package to install, the package that packing writes,
    // and the Keil folder.
    files_ = {*dir_ / "parcelor.ini", *dir_ / "Custom51.mpi", *dir_ / "packed.mpi", *dir_ / "Keil"};
    chosen_.reset();
    asked_preselected_.reset();
  }
  // Destroys the window after each test, before init replaces the folder it worked in.
  void cleanup() { window_.reset(); }

  void installRegistersTheDriverAndUnpacksIt() {
    // 1,536 bytes in the package's folder "Custom": 0.001 MiB.
    WriteFile(*dir_ / "src/Custom/Bin51/MPT51.DLL", std::string(1024, 'D'));
    WriteFile(*dir_ / "src/Custom/Custom.CDB", std::string(512, 'C'));
    // Packs src, so that the package's folder Custom holds the two files just written.
    QVERIFY(core::PackageFile(files_.package, nullptr).Pack(*dir_ / "src").ok());
    // TOOLS.INI already exists with its own entry, which must survive the registration.
    WriteFile(*dir_ / "Keil/TOOLS.INI", "[UV2]\r\nORGANIZATION=Test\r\n");

    Open();
    QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("keil"))->text(), Shown(files_.keil));
    QTest::mouseClick(Button("install"), Qt::LeftButton);
    const QString installed = QString::fromUtf8("安装成功，开始使用吧！");
    // QTRY re-checks while processing events, for at most kWait milliseconds, until the success
    // line appears.
    QTRY_VERIFY_WITH_TIMEOUT(Log().contains(installed), kWait);
    QCOMPARE(Log(), (QStringList{QString::fromUtf8("正在计算总空间......"), QString::fromUtf8("需要空间大小：0.001 M"),
                                 QString::fromUtf8("开始根据您的选择拷贝相关文件......"), installed}));
    auto* progress = window_->findChild<common::gui::OperationProgress*>();
    // The bar is waited for on its own rather than read once after the last log line.
    QTRY_COMPARE_WITH_TIMEOUT(progress->value(), 100, kWait);

    QCOMPARE(ReadFile(*dir_ / "Keil/Custom/Bin51/MPT51.DLL"), std::string(1024, 'D'));
    QCOMPARE(ReadFile(*dir_ / "Keil/Custom/Custom.CDB"), std::string(512, 'C'));
    const std::string tools_ini = ReadFile(*dir_ / "Keil/TOOLS.INI");
    QVERIFY(tools_ini.find("ORGANIZATION=Test") != std::string::npos);
    // The database entry is relative to the Keil folder. The driver entry carries a path that
    // depends on the temporary folder, so only its end is matched.
    QVERIFY(tools_ini.find(R"(CDB0=Custom\Custom.CDB ("Custom MCU Database"))") != std::string::npos);
    QVERIFY(tools_ini.find(R"(\Custom\Bin51\MPT51.DLL ("Custom Debug Driver"))") != std::string::npos);
  }

  // Each row pairs a profile text with whether the pack button should be visible; only the exact
  // code, case included, shows it.
  void thePackButtonNeedsTheAccessCode_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no profile") << QString() << false;
    QTest::newRow("another code") << QStringLiteral("[User]\r\nUser=BuildRole7315\r\n") << false;
    QTest::newRow("the code in other case") << QStringLiteral("[User]\r\nUser=buildrole7316\r\n") << false;
    QTest::newRow("the code") << QStringLiteral("[User]\r\nUser=BuildRole7316\r\n") << true;
  }
  void thePackButtonNeedsTheAccessCode() {
    QFETCH(QString, profile);
    QFETCH(bool, shown);
    // A null QString writes an empty profile, which holds no [User] entry.
    Open(profile.toStdString());
    QCOMPARE(Button("pack")->isVisible(), shown);
  }

  void packingWritesThePackageFromTheFolderInTheEdit() {
    WriteFile(*dir_ / "src/Custom/Custom.CDB", std::string(300, 'C'));
    Open("[User]\r\nUser=BuildRole7316\r\n");
    // Packing reads from the folder named in the keil edit, so pointing the edit at src makes it
    // pack src's folder Custom.
    window_->findChild<QLineEdit*>(QStringLiteral("keil"))->setText(QString::fromStdString(dir_->Utf8("src")));
    QTest::mouseClick(Button("pack"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Log().contains(QString::fromUtf8("测试结束！")), kWait);
    core::PackageFile packed(files_.packed, nullptr);
    // Custom's 300 bytes in files_.packed show that packing wrote to the packed path, not to the
    // package used for installing.
    QCOMPARE(packed.Size("Custom").bytes, 300u);
  }

  void theFolderPickerReplacesTheEditOnlyOnOk() {
    Open();
    auto* keil = window_->findChild<QLineEdit*>(QStringLiteral("keil"));
    // chosen_ is empty here, so the picker answers as cancelled and the edit keeps its text.
    QTest::mouseClick(Button("browse"), Qt::LeftButton);  // cancelled
    QCOMPARE(keil->text(), Shown(files_.keil));
    QCOMPARE(asked_title_, QString::fromUtf8("请选择Keil uVision所在的目录：\r\n    如：\"C:\\Keil\""));
    // The picker is asked to start in the folder the edit names.
    QCOMPARE(asked_preselected_, std::optional<fs::path>(files_.keil));

    chosen_ = *dir_ / "Keil_v5";
    QTest::mouseClick(Button("browse"), Qt::LeftButton);
    QCOMPARE(keil->text(), Shown(*chosen_));
    keil->setText(QStringLiteral("Keil"));  // no folder to start in
    QTest::mouseClick(Button("browse"), Qt::LeftButton);
    // A name that is not a folder gives the picker no starting folder.
    QCOMPARE(asked_preselected_, std::nullopt);
  }

 private:
  std::unique_ptr<test_support::TempDir> dir_;
  WindowFiles files_;
  std::unique_ptr<ParcelorWindow> window_;
  std::optional<fs::path> chosen_;
  QString asked_title_;
  std::optional<fs::path> asked_preselected_;
};

}  // namespace installer::gui

QTEST_MAIN(installer::gui::ParcelorWindowTest)
#include "parcelor_window_test.moc"
