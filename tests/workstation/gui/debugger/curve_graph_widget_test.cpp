// The curve graph widget's pixels against the numbers the graph is drawn
// to: a plot 100 pixels high and 95 wide (a client area of 150×128, so 48
// points), a known history on channel 0, and the label texts of the range
// 0..8192.
#include "workstation/gui/debugger/curve_graph_widget.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QTextItem>

#include "workstation/debugger/curve_graph.h"
#include "workstation/gui/debugger/curve_graph_painter.h"

namespace gui_test {
namespace {

using workstation::debugger::CurveGraph;
using workstation::gui::debugger::CurveGraphWidget;
using workstation::gui::debugger::PaintCurveGraph;

// Size of the area the graph paints into, without the widget's frame.
constexpr int kClientWidth = 150;
constexpr int kClientHeight = 128;
constexpr int kBorder = 1;  // the widget's frame around its client area
constexpr int kTop = 8;     // the top margin line
// The bottom margin line, 100 rows below kTop, so the plot is 100 pixels high.
constexpr int kBottom = 108;

// Channel 0 is red and channel 1 green, as Fill sets them. The rest are the frame (grey), grid
// (dark green), axis (cyan) and ground (black) colours checked below.
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kDarkGreen(32, 64, 32);
const QColor kBlack(0, 0, 0);

// History entries of channel 0, oldest first, and the row each is drawn on
// (y = 128 − trunc(v / 8192 · 100) − 20, clamped to 8..108).
struct Point {
  int value;
  int y;
};
// Only the first eight of the 48 points come from this table. Fill pads the rest with 4096, which
// lands on row 58.
constexpr Point kHistory[] = {
    {8192, kTop},    // the maximum: the top margin line
    {0, kBottom},    // the minimum: the bottom line
    {9000, kTop},    // above the range, clamped
    {-50, kBottom},  // below it, clamped
    {4096, 58},      // half the range
    {8191, 9},       // 99.98 truncated to 99
    {1, kBottom},    // 0.012 truncated to 0
    {6000, 35},      // 73.2 truncated to 73
};
constexpr int kPoints = 48;  // 95 / 2 + 1

// Records the texts a paint draws and where their base lines start.
class TextRecorder final : public QPaintEngine {
 public:
  // One text the painter drew, where its base line starts, and its width in pixels.
  struct Drawn {
    QString text;
    QPointF start;
    qreal width;
  };
  // Kept in drawing order, which the label test depends on.
  std::vector<Drawn> drawn;

  // Every drawing call except text is accepted and ignored.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  // Storing the item's width lets the test find where each label ends.
  void drawTextItem(const QPointF& start, const QTextItem& item) override {
    drawn.push_back({item.text(), start, item.width()});
  }
  [[nodiscard]] Type type() const override { return QPaintEngine::User; }
};

// A paint device with no pixels. Its painter sends every call to the TextRecorder, so
// PaintCurveGraph can run and its texts can be inspected.
class RecordingDevice final : public QPaintDevice {
 public:
  // The engine is mutable because paintEngine is const yet must hand out an engine that records.
  mutable TextRecorder engine;
  [[nodiscard]] QPaintEngine* paintEngine() const override { return &engine; }

 protected:
  // Reports a 400-pixel square at 96 dpi and pixel ratio 1, so text is laid out as on an ordinary
  // screen. Other metrics come from the base class.
  [[nodiscard]] int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight:
        return 400;  // room for every size a test paints
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // The scaled ratio is the ratio times devicePixelRatioFScale, so with ratio 1 it is the
        // scale itself.
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default:
        return QPaintDevice::metric(metric);
    }
  }
};

// Sets a 0..8192 range titled Rawdata and hides every channel but 0. It then appends 48 values to
// channels 0 and 1: channel 0 gets the history table followed by 4096, and channel 1 a flat 2000.
void Fill(CurveGraph& graph) {
  graph.set_title("Rawdata");
  graph.SetYRange(0, 8192);
  graph.SetColour(0, {255, 0, 0});
  graph.SetColour(1, {0, 255, 0});
  // Channel 1 is hidden yet still filled, so a test can see that hiding alone keeps it off the
  // picture.
  graph.SetShown(1, false);
  for (int channel = 2; channel < CurveGraph::kChannels; ++channel) graph.SetShown(channel, false);
  graph.SetPointCount(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const int index = i < static_cast<int>(std::size(kHistory)) ? i : -1;
    graph.Append(0, index >= 0 ? kHistory[index].value : 4096);
    graph.Append(1, 2000);
  }
}

// Converting to RGB32 lets pixels compare exactly with the opaque colours above.
QImage Grab(CurveGraphWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

class CurveGraphWidgetTest : public QObject {
  Q_OBJECT

 private slots:
  // Point i is drawn at x = 51 + 2·i in the client area, on the row the history table gives.
  // Values outside the range land on the margin lines.
  void pointsLieWhereTheGeometrySaysClampedToTheMarginLines() {
    CurveGraph graph;
    Fill(graph);
    CurveGraphWidget widget(graph);
    // The widget is two frame widths larger than the client area, so the client area is exactly
    // 150×128.
    widget.resize(kClientWidth + 2 * kBorder, kClientHeight + 2 * kBorder);
    const QImage image = Grab(widget);
    QCOMPARE(graph.point_count(), kPoints);
    // Offsets by the frame so coordinates are those of the client area.
    const auto at = [&](int x, int y) { return image.pixelColor(kBorder + x, kBorder + y); };
    for (int i = 0; i < kPoints; ++i) {
      const int y = i < static_cast<int>(std::size(kHistory)) ? kHistory[i].y : 58;
      QVERIFY2(at(51 + 2 * i, y) == kRed, qPrintable(QStringLiteral("point %1").arg(i)));
    }
    // The newest point is at x 145, so x 147 must not be red.
    QVERIFY2(at(51 + 2 * (kPoints - 1) + 2, 58) != kRed, "nothing right of the newest point");
  }

  // Channel 1 holds values but is hidden, so no pixel anywhere, frame included, may be green.
  void hiddenChannelsDrawNothing() {
    CurveGraph graph;
    Fill(graph);
    CurveGraphWidget widget(graph);
    widget.resize(kClientWidth + 2 * kBorder, kClientHeight + 2 * kBorder);
    const QImage image = Grab(widget);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) QVERIFY(image.pixelColor(x, y) != kGreen);
    }
  }

  // With channel 0 hidden too, only ground, frame, grid, axis and ticks are left to check.
  void groundFrameGridAndAxis() {
    CurveGraph graph;
    Fill(graph);
    graph.SetShown(0, false);
    CurveGraphWidget widget(graph);
    widget.resize(kClientWidth + 2 * kBorder, kClientHeight + 2 * kBorder);
    const QImage image = Grab(widget);
    const auto at = [&](int x, int y) { return image.pixelColor(kBorder + x, kBorder + y); };
    struct Expected {
      int x;
      int y;
      QColor colour;
      const char* what;
    };
    // The frame spans x 50..145 and rows 8..108, and grid lines lie 10 pixels in from its left and
    // bottom. The axis is column 46, long ticks start at x 40, and short ticks cover x 43..45.
    const Expected expected[] = {
        {100, 3, kBlack, "ground above the plot"},
        {50, 30, kGrey, "frame, left edge"},
        {145, 30, kGrey, "frame, right edge"},
        {75, kTop, kDarkGreen, "the top grid row covers the frame's top edge"},
        {75, kBottom, kGrey, "frame, bottom edge"},
        {60, 30, kDarkGreen, "grid column 10 pixels into the plot"},
        {75, 98, kDarkGreen, "grid row 10 pixels above the bottom"},
        {65, 45, kBlack, "between grid lines"},
        {46, 1, kCyan, "the axis reaches the client top"},
        {46, kBottom, kCyan, "axis"},
        {40, kBottom, kCyan, "long tick at the bottom line"},
        {43, 98, kCyan, "short tick"},
        {42, 98, kBlack, "short ticks are 3 pixels"},
        {42, kBottom - 100, kCyan, "long tick at the grid's top row"},
    };
    for (const Expected& e : expected) QVERIFY2(at(e.x, e.y) == e.colour, e.what);
  }

  // Heights 128 and 178 are tried. The labels stay on rows 8..88, and only the minimum's label
  // follows the bottom line down, to 158 in the second case.
  void labelsReadTheRangeInTenthsFromTheTop_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bottom");
    QTest::newRow("plot 100 high: labels on the grid rows") << kClientHeight << kBottom;
    QTest::newRow("plot 150 high: the same rows, the minimum lower") << kClientHeight + 50 << kBottom + 50;
  }
  // Paints straight onto the recording device, so the texts, their order and their positions can
  // be compared without reading pixels.
  void labelsReadTheRangeInTenthsFromTheTop() {
    QFETCH(int, height);
    QFETCH(int, bottom);
    CurveGraph graph;
    Fill(graph);
    RecordingDevice device;
    {
      QPainter painter(&device);
      PaintCurveGraph(painter, graph, QSize(kClientWidth, height));
    }
    const auto& drawn = device.engine.drawn;
    // Label i reads 8192 − i·819, where 819 is the range divided by ten and truncated. For
    // example, 8192 − 3·819 = 5735. The tenth label is the minimum itself, not 821, and the title
    // is drawn last.
    const QStringList expected = {"8192", "7373", "6554", "5735", "4916",   "4097",
                                  "3278", "2459", "1640", "0",    "Rawdata"};
    QStringList texts;
    for (const auto& text : drawn) texts << text.text;
    QCOMPARE(texts, expected);
    // Labels end 10 pixels left of the plot, each in a 12-pixel box centred
    // on its row: 8, 18 … 88 whatever the height, then the bottom line.
    const int rows[] = {8, 18, 28, 38, 48, 58, 68, 78, 88, bottom};
    for (int i = 0; i < 10; ++i) {
      const auto& label = drawn[static_cast<std::size_t>(i)];
      // Start plus width must be x 40, within one pixel, which is 10 pixels left of the frame at
      // 50.
      QVERIFY2(std::abs(label.start.x() + label.width - 40) <= 1, qPrintable(label.text));
      // The base line lies in the lower half of a 12-pixel box centred on the row, so it falls
      // after the row and at most 6 below it.
      QVERIFY2(label.start.y() > rows[i] && label.start.y() <= rows[i] + 6, qPrintable(label.text));
    }
    const auto& title = drawn.back();
    // The title starts at the left edge, with its base line within the client area's bottom 14
    // pixels.
    QCOMPARE(title.start.x(), 0.0);
    QVERIFY(title.start.y() > height - 14 && title.start.y() <= height);
  }

  // The graph is painted into a 300×256 image at ratio 2. Each history point must show red at
  // twice its logical coordinates, or in the 3×3 block of device pixels around that spot.
  void sharpAtTwiceThePixelRatio() {
    CurveGraph graph;
    Fill(graph);
    QImage image(2 * kClientWidth, 2 * kClientHeight, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    {
      QPainter painter(&image);
      PaintCurveGraph(painter, graph, QSize(kClientWidth, kClientHeight));
    }
    QCOMPARE(graph.point_count(), kPoints);  // the geometry stays in logical pixels
    for (int i = 0; i < static_cast<int>(std::size(kHistory)); ++i) {
      bool found = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx)
          found |= image.pixelColor(2 * (51 + 2 * i) + dx, 2 * kHistory[i].y + dy) == kRed;
      }
      QVERIFY2(found, qPrintable(QStringLiteral("point %1").arg(i)));
    }
  }
};

}  // namespace
}  // namespace gui_test

// QTEST_MAIN creates the application object and runs each private slot as a test. The .moc include
// supplies the Q_OBJECT code for a class defined in this .cpp file.
QTEST_MAIN(gui_test::CurveGraphWidgetTest)
#include "curve_graph_widget_test.moc"
