/*
 * Computes where every part of a wiring picture lies, in fixed pixel coordinates: the connector,
 * the chip body and its pins, the wire routes, the junctions and the texts. LayOutPicture places
 * the connector and the chip first. It then has RouteWithFewestCrossings try every assignment of
 * wires to lanes, build each assignment's routes with Route, score them with Clashes and keep the
 * lowest score. Junctions and texts are read off the chosen routes, so they are added only after
 * routing. Connector rows lie on multiples of 16 and chip rows on odd multiples of 8, so a wire's
 * level leg from the connector never lies on the same line as a level leg into the chip.
 */
#include "workstation/wiring/wiring_layout.h"

#include <algorithm>
#include <numeric>

#include "common/text/format.h"
#include "workstation/wiring/wiring_texts.h"

namespace workstation::wiring {
namespace {

constexpr int kTitleY = 16;

// The connector: pins 16 pixels apart on rows that are multiples of 16,
// so that they always lie 8 pixels from the chip's rows (odd multiples of 8).
constexpr Box kConnector{16, 116, 92, 252};
// Pin 1's row. Pin 8 lies at 128 + 16·7 = 240, inside the connector box's y range of 116..252.
constexpr int kConnectorFirstRow = 128;
constexpr int kConnectorPitch = 16;
// The connector pins' tips lie 12 pixels right of the box, and every wire starts at one of them.
constexpr int kConnectorTipX = 104;

// The chip body spans x 260..444. Its pin tips stand 12 pixels outside it, at kLeftTipX and
// kRightTipX.
constexpr int kChipLeft = 260;
constexpr int kChipRight = 444;
constexpr int kChipCentreX = (kChipLeft + kChipRight) / 2;
constexpr int kLeftTipX = 248;
constexpr int kRightTipX = 456;

// Lanes: upright legs between connector and chip, level tracks over the
// chip, upright legs beside it.
constexpr int kFirstLaneX = 120;
// Lane i lies at x 120 + 16·i, so six lanes reach x 200. All of them lie between the connector
// tips at 104 and the left pin tips at 248.
constexpr int kLaneStep = 16;
// Right-side wires stack their tracks 14 pixels apart upward from the chip's top. Their legs
// beside the chip step 8 pixels apart outward from kRightTipX.
constexpr int kTrackStep = 14;
constexpr int kRightLaneStep = 8;

// Texts beside pins and wires.
constexpr int kNumberInset = 4;
constexpr int kNameInset = 20;
constexpr int kTextAboveLine = 7;
constexpr int kWireNameRight = 244;

struct ChipRows {
  int first;
  int pitch;
};
// SOP8 rows start at 136, 32 apart, and SOP28 rows start at 88, 16 apart. Both starts are odd
// multiples of 8: 136 = 8·17 and 88 = 8·11.
ChipRows RowsOf(Package package) { return package == Package::kSop8 ? ChipRows{136, 32} : ChipRows{88, 16}; }

int ConnectorRow(int pin) { return kConnectorFirstRow + kConnectorPitch * (pin - 1); }

bool OnLeftSide(int pin, int pins) { return pin <= pins / 2; }

// Pins count down the left side and up the right side.
int ChipRow(int pin, Package package) {
  const int pins = PinCount(package);
  const ChipRows rows = RowsOf(package);
  // Left pin p sits at place p−1 from the top, and right pin p at place pins−p. On SOP28, pin 28
  // therefore shares pin 1's row 88, and pin 15 shares pin 14's row 88 + 16·13 = 296.
  const int place = OnLeftSide(pin, pins) ? pin - 1 : pins - pin;
  return rows.first + rows.pitch * place;
}

struct Segment {
  Point a;
  Point b;
};

// Pairs consecutive points into legs. A route with fewer than two points gives no legs.
std::vector<Segment> Segments(const std::vector<Point>& points) {
  std::vector<Segment> segments;
  for (std::size_t i = 1; i < points.size(); ++i) segments.push_back({points[i - 1], points[i]});
  return segments;
}

bool Level(const Segment& s) { return s.a.y == s.b.y; }
int Low(int a, int b) { return std::min(a, b); }
int High(int a, int b) { return std::max(a, b); }

// How badly two legs of different wires meet: a crossing counts 1, legs
// that run along each other count so much that no layout keeps them.
constexpr int kAlongEachOther = 1000;
// Two level legs, or two upright ones, clash only when they lie on the same line and their
// inclusive spans overlap, so legs that merely touch end to end already count kAlongEachOther. A
// level and an upright leg count 1 when each one's span holds the other's fixed coordinate, which
// includes meeting at an end or a corner.
int Clash(const Segment& s, const Segment& t) {
  if (Level(s) == Level(t)) {
    const bool same_line = Level(s) ? s.a.y == t.a.y : s.a.x == t.a.x;
    if (!same_line) return 0;
    const auto span = [&](const Segment& u) {
      return Level(s) ? std::pair{Low(u.a.x, u.b.x), High(u.a.x, u.b.x)}
                      : std::pair{Low(u.a.y, u.b.y), High(u.a.y, u.b.y)};
    };
    const auto [s1, s2] = span(s);
    const auto [t1, t2] = span(t);
    return s1 <= t2 && t1 <= s2 ? kAlongEachOther : 0;
  }
  const Segment& level = Level(s) ? s : t;
  const Segment& upright = Level(s) ? t : s;
  const int x = upright.a.x;
  const int y = level.a.y;
  return Low(level.a.x, level.b.x) <= x && x <= High(level.a.x, level.b.x) && Low(upright.a.y, upright.b.y) <= y &&
                 y <= High(upright.a.y, upright.b.y)
             ? 1
             : 0;
}

// Each pair of wires is scored once (j > i), and a wire's own legs are never compared with each
// other.
int Clashes(const std::vector<WireRoute>& wires) {
  int total = 0;
  for (std::size_t i = 0; i < wires.size(); ++i) {
    for (std::size_t j = i + 1; j < wires.size(); ++j) {
      if (wires[i].connector_pin == wires[j].connector_pin) continue;  // one pin's wires may share their start
      for (const Segment& s : Segments(wires[i].points)) {
        for (const Segment& t : Segments(wires[j].points)) total += Clash(s, t);
      }
    }
  }
  return total;
}

// The routes when wire i takes lane lanes[i]. Of the wires to the chip's
// right side, the one in the leftmost lane takes the highest track and the
// outermost lane beside the chip, so that they nest.
std::vector<WireRoute> Route(const WiringPicture& picture, const std::vector<int>& lanes, const Box& chip) {
  const int pins = PinCount(picture.package);
  std::vector<std::size_t> right_side;
  for (std::size_t i = 0; i < picture.wires.size(); ++i) {
    if (!OnLeftSide(picture.wires[i].chip_pin, pins)) right_side.push_back(i);
  }
  // Sorts the right-side wires by lane, so a wire's rank is the number of right-side wires in
  // lanes to its left.
  std::ranges::sort(right_side, {}, [&](std::size_t i) { return lanes[i]; });
  const int outer = static_cast<int>(right_side.size());

  const std::string_view wire_name = picture.task == Task::kSerialDebugging || picture.task == Task::kIicDebugging
                                         ? texts::kDebuggingWire
                                         : texts::kProgrammingWire;
  std::vector<WireRoute> routes;
  for (std::size_t i = 0; i < picture.wires.size(); ++i) {
    const Wire& wire = picture.wires[i];
    const int lane_x = kFirstLaneX + kLaneStep * lanes[i];
    const int from_y = ConnectorRow(wire.connector_pin);
    const int to_y = ChipRow(wire.chip_pin, picture.package);
    // The number in the name is i, the wire's place in the table, so it stays the same whichever
    // lanes are tried.
    WireRoute route{common::text::Format(wire_name, static_cast<int>(i)),
                    wire.connector_pin,
                    wire.chip_pin,
                    wire.choice == WireChoice::kAlternative,
                    {{kConnectorTipX, from_y}, {lane_x, from_y}}};
    // A left-side route has four points: the tip, the turn into the lane, the turn toward the chip
    // on the pin's row, and the pin tip.
    if (OnLeftSide(wire.chip_pin, pins)) {
      route.points.insert(route.points.end(), {{lane_x, to_y}, {kLeftTipX, to_y}});
    } else {
      // With two right-side wires on SOP28 (chip top 76), rank 0 gets track y 76 − 28 = 48 and
      // beside x 456 + 16 = 472, and rank 1 gets 62 and 464. The outer wire thus stays above and
      // outside the inner one.
      const int rank = static_cast<int>(std::ranges::find(right_side, i) - right_side.begin());
      const int track_y = chip.top - kTrackStep * (outer - rank);
      const int beside_x = kRightTipX + kRightLaneStep * (outer - rank);
      // A right-side route has six points. AddWireNames reads the track's height as points[2].y
      // and AddJunctions reads the lane as points[1].x, so the order of the points must stay as it
      // is.
      route.points.insert(route.points.end(),
                          {{lane_x, track_y}, {beside_x, track_y}, {beside_x, to_y}, {kRightTipX, to_y}});
    }
    routes.push_back(std::move(route));
  }
  return routes;
}

// Tries every order of the lanes (a picture has at most six wires).
std::vector<WireRoute> RouteWithFewestCrossings(const WiringPicture& picture, const Box& chip) {
  // The lanes start sorted (0, 1, …), so next_permutation visits all n! orders before reporting
  // not found, which is 720 orders for six wires.
  std::vector<int> lanes(picture.wires.size());
  std::iota(lanes.begin(), lanes.end(), 0);
  std::vector<WireRoute> best;
  int fewest = 0;
  do {
    auto routes = Route(picture, lanes, chip);
    const int clashes = Clashes(routes);
    // best.empty() accepts the first order whatever its score. After that only a strictly lower
    // score replaces the best, so among equal scores the order visited first wins.
    if (best.empty() || clashes < fewest) {
      best = std::move(routes);
      fewest = clashes;
    }
  } while (std::ranges::next_permutation(lanes).found);
  return best;
}

void AddPinTexts(const WiringPicture& picture, PictureLayout& layout) {
  const int pins = PinCount(picture.package);
  for (const Pin& pin : layout.chip_pins) {
    const bool left = OnLeftSide(pin.number, pins);
    const int y = pin.tip.y;
    layout.texts.push_back({common::text::Format("%d", pin.number),
                            {left ? kChipLeft + kNumberInset : kChipRight - kNumberInset, y},
                            left ? Align::kLeft : Align::kRight,
                            TextRole::kPinNumber});
    // Only the first wire to this chip pin names it. Pins that no wire reaches keep just their
    // number.
    const auto wire = std::ranges::find(picture.wires, pin.number, &Wire::chip_pin);
    if (wire == picture.wires.end()) continue;
    // Only a kDefault wire gets the default format and its own role. kOnly and kAlternative wires
    // show the bare name.
    const bool marked = wire->choice == WireChoice::kDefault;
    layout.texts.push_back({marked ? common::text::Format(texts::kDefaultPinFormat, std::string(wire->pin_name))
                                   : std::string(wire->pin_name),
                            {left ? kChipLeft + kNameInset : kChipRight - kNameInset, y},
                            left ? Align::kLeft : Align::kRight,
                            marked ? TextRole::kDefaultPinName : TextRole::kPinName});
  }
}

// A wire's name stands over its last level leg before a pin on the chip's
// left side, or over its track above the chip.
void AddWireNames(const WiringPicture& picture, PictureLayout& layout) {
  const int pins = PinCount(picture.package);
  for (const WireRoute& wire : layout.wires) {
    // A left-side route ends on the pin's row, so its name sits right-aligned at x 244, just short
    // of the pin tip at 248, and 7 pixels above the wire. A right-side name is centred over the
    // chip, above its track at points[2].
    if (OnLeftSide(wire.chip_pin, pins)) {
      layout.texts.push_back(
          {wire.name, {kWireNameRight, wire.points.back().y - kTextAboveLine}, Align::kRight, TextRole::kWireName});
    } else {
      layout.texts.push_back(
          {wire.name, {kChipCentreX, wire.points[2].y - kTextAboveLine}, Align::kCentre, TextRole::kWireName});
    }
  }
}

void AddJunctions(PictureLayout& layout) {
  // For each connector pin with more than one wire, the junction lies at the leftmost lane on that
  // pin's row. There the first wire turns upright while the others keep going level.
  for (int pin = 1; pin <= static_cast<int>(kConnectorPins.size()); ++pin) {
    std::vector<int> lanes;
    for (const WireRoute& wire : layout.wires) {
      if (wire.connector_pin == pin) lanes.push_back(wire.points[1].x);
    }
    if (lanes.size() > 1) layout.junctions.push_back({std::ranges::min(lanes), ConnectorRow(pin)});
  }
}

}  // namespace

std::string PictureTitle(const WiringPicture& picture) {
  return common::text::Format(texts::kTitleFormat, std::string(picture.chip),
                              std::string(texts::kPackages[static_cast<std::size_t>(picture.package)]),
                              std::string(texts::kTasks[static_cast<std::size_t>(picture.task)]));
}

PictureLayout LayOutPicture(const WiringPicture& picture) {
  PictureLayout layout;
  layout.connector = kConnector;
  // Every connector pin is drawn whether it is wired or not: its line from the box's right edge
  // (92) to its tip (104), its number at x 22 and its name at x 40.
  for (int pin = 1; pin <= static_cast<int>(kConnectorPins.size()); ++pin) {
    const int y = ConnectorRow(pin);
    layout.connector_pins.push_back({pin, {kConnector.right, y}, {kConnectorTipX, y}});
    layout.texts.push_back(
        {common::text::Format("%d", pin), {kConnector.left + 6, y}, Align::kLeft, TextRole::kPinNumber});
    layout.texts.push_back({std::string(kConnectorPins[static_cast<std::size_t>(pin - 1)]),
                            {kConnector.left + 24, y},
                            Align::kLeft,
                            TextRole::kPinName});
  }

  const int pins = PinCount(picture.package);
  const ChipRows rows = RowsOf(picture.package);
  // The body reaches past its first and last rows by half a pitch, but by at least 12 pixels.
  // SOP28 thus spans y 76..308 and SOP8 spans y 120..248.
  const int margin = std::max(12, rows.pitch / 2);
  layout.chip = {kChipLeft, rows.first - margin, kChipRight, ChipRow(pins / 2, picture.package) + margin};
  for (int pin = 1; pin <= pins; ++pin) {
    const int y = ChipRow(pin, picture.package);
    const bool left = OnLeftSide(pin, pins);
    layout.chip_pins.push_back({pin, {left ? kChipLeft : kChipRight, y}, {left ? kLeftTipX : kRightTipX, y}});
  }

  // Routing needs layout.chip for its track heights, and the junctions and wire names read the
  // chosen routes, so these steps must run in this order.
  layout.wires = RouteWithFewestCrossings(picture, layout.chip);
  AddJunctions(layout);

  layout.texts.push_back({PictureTitle(picture), {kPictureWidth / 2, kTitleY}, Align::kCentre, TextRole::kTitle});
  layout.texts.push_back({std::string(texts::kConnector),
                          {(kConnector.left + kConnector.right) / 2, kConnector.top - 10},
                          Align::kCentre,
                          TextRole::kCaption});
  // The package caption is centred on the chip, 10 pixels below its body.
  layout.texts.push_back({std::string(texts::kPackages[static_cast<std::size_t>(picture.package)]),
                          {kChipCentreX, layout.chip.bottom + 10},
                          Align::kCentre,
                          TextRole::kCaption});
  AddPinTexts(picture, layout);
  AddWireNames(picture, layout);
  return layout;
}

}  // namespace workstation::wiring
