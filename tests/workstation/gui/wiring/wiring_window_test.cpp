// The wiring window as a user picks from its tree: the items in order, the
// picture each task shows, the chip families leaving the picture in place.
#include "workstation/gui/wiring/wiring_window.h"

#include <QTest>
#include <QTreeWidget>

#include "workstation/gui/wiring/wiring_picture_widget.h"

namespace gui_test {
namespace {

using workstation::gui::wiring::WiringWindow;

QTreeWidgetItem* Item(QTreeWidget* tree, const QString& text) {
  const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.size() == 1 ? found.front() : nullptr;
}

QImage Shown(const WiringWindow& window) {
  const auto* picture = window.picture();
  return const_cast<QWidget*>(static_cast<const QWidget*>(picture))->grab(picture->contentsRect()).toImage();
}

class WiringWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void treeHoldsTheFamiliesAndTheirTasksInOrder() {
    WiringWindow window;
    QTreeWidget* tree = window.tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("VX-IC"));
    const QStringList families = {"ZQ3120",       "ZQ3101", "ZQ3102", "ZQ3150",     "ZQ3103/3160/3105W",
                                  "ZQ3105/54/07", "ZQ3106", "ZQ4905", "ZQ4902/4802"};
    QCOMPARE(root->childCount(), families.size());
    QStringList tasks;
    for (int i = 0; i < root->childCount(); ++i) {
      QCOMPARE(root->child(i)->text(0), families[i]);
      for (int j = 0; j < root->child(i)->childCount(); ++j) tasks << root->child(i)->child(j)->text(0);
    }
    QCOMPARE(tasks, (QStringList{"20烧录", "20调试", "01烧录", "01调试", "02烧录", "02调试", "50烧录", "50调试",
                                 "03/60/05W烧录", "03/60/05W调试", "05/54/07烧录", "05/54/07调试", "06烧录", "06调试",
                                 "4905烧录", "4905调试", "4902/4802烧录调试"}));
  }

  void eachTaskShowsItsPicture_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("picture");
    const std::pair<const char*, int> rows[] = {
        {"20烧录", 150},
        {"20调试", 157},
        {"01烧录", 152},
        {"01调试", 151},
        {"02烧录", 154},
        {"02调试", 153},
        {"50烧录", 164},
        {"50调试", 165},
        {"03/60/05W烧录", 156},
        {"03/60/05W调试", 155},
        {"05/54/07烧录", 167},
        {"05/54/07调试", 166},
        {"06烧录", 179},
        {"06调试", 178},
        {"4905烧录", 192},
        {"4905调试", 190},
        {"4902/4802烧录调试", 194},
        {"VX-IC", 159},
    };
    for (const auto& [item, picture] : rows) QTest::newRow(item) << QString::fromUtf8(item) << picture;
  }
  void eachTaskShowsItsPicture() {
    QFETCH(QString, item);
    QFETCH(int, picture);
    WiringWindow window;
    window.show();
    window.tree()->setCurrentItem(Item(window.tree(), item));
    QCOMPARE(window.picture()->picture(), picture);
  }

  void aChipFamilyKeepsThePictureShownBefore() {
    WiringWindow window;
    window.show();
    QTreeWidget* tree = window.tree();
    tree->setCurrentItem(Item(tree, "05/54/07烧录"));
    const QImage zq3105 = Shown(window);
    for (const char* family : {"ZQ3106", "ZQ4905", "ZQ3120"}) {
      tree->setCurrentItem(Item(tree, family));
      QCOMPARE(window.picture()->picture(), 167);
    }
    tree->setCurrentItem(Item(tree, "06烧录"));
    QCOMPARE(window.picture()->picture(), 179);
    QCOMPARE(Shown(window), zq3105);  // the same wiring, drawn the same
  }

  void picturesAre484By333() {
    WiringWindow window;
    QCOMPARE(window.picture()->contentsRect().size(), QSize(484, 333));
  }
};

}  // namespace
}  // namespace gui_test

QTEST_MAIN(gui_test::WiringWindowTest)
#include "wiring_window_test.moc"
