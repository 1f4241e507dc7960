// The wiring window's data: the tree as the window inserts it, which item
// shows which picture, and the pictures laid out from their wire lists with
// every wire meeting its pins and no two wires running along each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "workstation/wiring/wiring_layout.h"
#include "workstation/wiring/wiring_table.h"

namespace workstation::wiring {
namespace {

TEST(WiringTree, ItemsInInsertionOrderWithTheirPictures) {
  struct Expected {
    std::string_view text;
    int depth;
    // A family row carries no picture.
    int picture;  // 0: a family, no picture
  };
  const Expected expected[] = {
      {"VX-IC", 0, 159},
      {"ZQ3120", 1, 0},
      {"20烧录", 2, 150},
      {"20调试", 2, 157},
      {"ZQ3101", 1, 0},
      {"01烧录", 2, 152},
      {"01调试", 2, 151},
      {"ZQ3102", 1, 0},
      {"02烧录", 2, 154},
      {"02调试", 2, 153},
      {"ZQ3150", 1, 0},
      {"50烧录", 2, 164},
      {"50调试", 2, 165},
      {"ZQ3103/3160/3105W", 1, 0},
      {"03/60/05W烧录", 2, 156},
      {"03/60/05W调试", 2, 155},
      {"ZQ3105/54/07", 1, 0},
      {"05/54/07烧录", 2, 167},
      {"05/54/07调试", 2, 166},
      {"ZQ3106", 1, 0},
      {"06烧录", 2, 179},
      {"06调试", 2, 178},
      {"ZQ4905", 1, 0},
      {"4905烧录", 2, 192},
      {"4905调试", 2, 190},
      {"ZQ4902/4802", 1, 0},
      {"4902/4802烧录调试", 2, 194},
  };
  const auto tree = WiringTree();
  // The tree has exactly the listed items, in the order the window inserts them.
  ASSERT_EQ(tree.size(), std::size(expected));
  for (std::size_t i = 0; i < tree.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(tree[i].text, expected[i].text);
    EXPECT_EQ(tree[i].depth, expected[i].depth);
    // The depth-0 root carries a picture too (159), while the depth-1 families carry none.
    EXPECT_EQ(tree[i].picture.value_or(0), expected[i].picture);
    EXPECT_EQ(PictureOfItem(expected[i].text).value_or(0), expected[i].picture);
    // Only task items are required to resolve to a stored picture.
    if (expected[i].depth == 2) {
      EXPECT_NE(FindWiringPicture(expected[i].picture), nullptr);
    }
  }
  // PictureOfItem goes by exact item text, so a name not in the tree finds nothing.
  EXPECT_EQ(PictureOfItem("ZQ3106调试"), std::nullopt) << "no item, no picture";
}

TEST(WiringTree, TheZq3105AndZq3106TasksShowTheSameWiring) {
  for (const auto& [first, second] : {std::pair{"05/54/07烧录", "06烧录"}, std::pair{"05/54/07调试", "06调试"}}) {
    const WiringPicture* a = FindWiringPicture(*PictureOfItem(first));
    const WiringPicture* b = FindWiringPicture(*PictureOfItem(second));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The two items have distinct picture ids and titles that compare equal.
    EXPECT_NE(a->id, b->id);
    EXPECT_EQ(PictureTitle(*a), PictureTitle(*b));
    // Equal data pointers mean both pictures refer to one wire list rather than two equal copies.
    EXPECT_EQ(a->wires.data(), b->wires.data()) << first << " and " << second;
  }
}

TEST(WiringPictures, TitlesNameChipPackageAndTask) {
  const std::map<int, std::string> expected = {
      {150, "ZQ3120  SOP28  烧录接线"},
      {157, "ZQ3120  SOP28  串口调试接线"},
      {165, "ZQ3150  SOP8  IIC调试接线"},
      {194, "ZQ4902  SOP28  烧录及IIC调试接线"},
  };
  // Titles read chip, package and task, separated by two spaces. Each title is given here in full
  // for the id it belongs to.
  for (const auto& [id, title] : expected) EXPECT_EQ(PictureTitle(*FindWiringPicture(id)), title) << id;
}

// ---- Layouts ---------------------------------------------------------------

struct Leg {
  Point a;
  Point b;
  // A level leg is horizontal; every other leg the layout test accepts is upright.
  [[nodiscard]] bool level() const { return a.y == b.y; }
};

std::vector<Leg> Legs(const WireRoute& wire) {
  std::vector<Leg> legs;
  // A route of n points gives n − 1 legs, and a route of one point gives none.
  for (std::size_t i = 1; i < wire.points.size(); ++i) legs.push_back({wire.points[i - 1], wire.points[i]});
  return legs;
}

bool Along(const Leg& s, const Leg& t) {
  if (s.level() != t.level()) return false;
  // Legs run along each other only on the same line: the same y for level legs, the same x for
  // upright ones. A level leg crossing an upright one never counts.
  if (s.level() ? s.a.y != t.a.y : s.a.x != t.a.x) return false;
  const auto span = [&](const Leg& u) {
    return s.level() ? std::pair{std::min(u.a.x, u.b.x), std::max(u.a.x, u.b.x)}
                     : std::pair{std::min(u.a.y, u.b.y), std::max(u.a.y, u.b.y)};
  };
  // The spans are closed, so two legs that only share an end count as along. For example, y=5 from
  // x 0 to 10 and y=5 from x 10 to 20 count.
  return span(s).first <= span(t).second && span(t).first <= span(s).second;
}

bool Inside(const Point& p, const Box& box) {
  // The bounds are strict, so a point lying on the box outline is not inside.
  return box.left < p.x && p.x < box.right && box.top < p.y && p.y < box.bottom;
}

TEST(WiringLayout, EveryWireMeetsItsPinsInLevelAndUprightLegs) {
  for (const WiringPicture& picture : WiringPictures()) {
    SCOPED_TRACE(picture.id);
    const PictureLayout layout = LayOutPicture(picture);
    ASSERT_EQ(layout.connector_pins.size(), 8U);
    ASSERT_EQ(layout.chip_pins.size(), static_cast<std::size_t>(PinCount(picture.package)));
    ASSERT_EQ(layout.wires.size(), picture.wires.size());
    for (std::size_t i = 0; i < picture.wires.size(); ++i) {
      const Wire& wire = picture.wires[i];
      const WireRoute& route = layout.wires[i];
      SCOPED_TRACE(route.name);
      // Wire pin numbers count from 1, so pin p is element p − 1 of the laid-out pins.
      EXPECT_EQ(route.points.front(), layout.connector_pins[static_cast<std::size_t>(wire.connector_pin - 1)].tip);
      EXPECT_EQ(route.points.back(), layout.chip_pins[static_cast<std::size_t>(wire.chip_pin - 1)].tip);
      for (const Leg& leg : Legs(route)) {
        // Every leg is either horizontal or vertical.
        EXPECT_TRUE(leg.a.x == leg.b.x || leg.a.y == leg.b.y);
        for (const Point& end : {leg.a, leg.b}) {
          EXPECT_TRUE(end.x >= 0 && end.x < kPictureWidth && end.y >= 0 && end.y < kPictureHeight);
          // Leg ends may touch the chip or connector outline but not enter either box.
          EXPECT_FALSE(Inside(end, layout.chip));
          EXPECT_FALSE(Inside(end, layout.connector));
        }
      }
    }
  }
}

TEST(WiringLayout, PinsCountDownTheLeftSideAndUpTheRight) {
  const PictureLayout sop8 = LayOutPicture(*FindWiringPicture(164));
  const auto& pins = sop8.chip_pins;
  EXPECT_LT(pins[0].tip.x, sop8.chip.left);
  // Pin 1 is above pin 4 on the left side, so the numbering runs down that side.
  EXPECT_LT(pins[0].tip.y, pins[3].tip.y);
  EXPECT_GT(pins[4].tip.x, sop8.chip.right);
  // Across the SOP8, pin 5 faces pin 4 and pin 8 faces pin 1, so the numbering runs up the right
  // side.
  EXPECT_EQ(pins[4].tip.y, pins[3].tip.y) << "pin 5 faces pin 4";
  EXPECT_EQ(pins[7].tip.y, pins[0].tip.y) << "pin 8 faces pin 1";
  const PictureLayout sop28 = LayOutPicture(*FindWiringPicture(150));
  EXPECT_EQ(sop28.chip_pins[27].tip.y, sop28.chip_pins[0].tip.y) << "pin 28 faces pin 1";
  EXPECT_EQ(sop28.chip_pins[14].tip.y, sop28.chip_pins[13].tip.y) << "pin 15 faces pin 14";
}

TEST(WiringLayout, WiresOfDifferentConnectorPinsNeverRunAlongEachOther) {
  for (const WiringPicture& picture : WiringPictures()) {
    SCOPED_TRACE(picture.id);
    const PictureLayout layout = LayOutPicture(picture);
    for (const WireRoute& a : layout.wires) {
      for (const WireRoute& b : layout.wires) {
        // Wires from one connector pin may share legs where they fork. Only wires of different
        // pins are held apart.
        if (a.connector_pin == b.connector_pin) continue;
        for (const Leg& s : Legs(a)) {
          for (const Leg& t : Legs(b)) EXPECT_FALSE(Along(s, t)) << a.name << " and " << b.name;
        }
      }
    }
  }
}

TEST(WiringLayout, PinsInUseAndWiresAreNamed) {
  for (const WiringPicture& picture : WiringPictures()) {
    SCOPED_TRACE(picture.id);
    const PictureLayout layout = LayOutPicture(picture);
    std::multiset<std::string> texts;
    std::multiset<std::string> chip_pin_names;
    for (const Text& text : layout.texts) {
      texts.insert(text.text);
      // Only pin-name texts placed inside the chip box count as chip pin names.
      if (text.role == TextRole::kPinName && Inside(text.at, layout.chip)) chip_pin_names.insert(text.text);
      EXPECT_TRUE(text.at.x >= 0 && text.at.x < kPictureWidth && text.at.y >= 0 && text.at.y < kPictureHeight)
          << text.text;
    }
    const bool debugging = picture.task == Task::kSerialDebugging || picture.task == Task::kIicDebugging;
    for (std::size_t i = 0; i < picture.wires.size(); ++i) {
      // Wires are named from 0 in list order, with D for the two debugging tasks and W otherwise.
      EXPECT_EQ(layout.wires[i].name, (debugging ? "D" : "W") + std::to_string(i));
      EXPECT_EQ(texts.count(layout.wires[i].name), 1U);
      if (picture.wires[i].choice != WireChoice::kDefault) {
        // A wire with a non-default pin choice must have its pin name written inside the chip
        // exactly once.
        EXPECT_EQ(chip_pin_names.count(std::string(picture.wires[i].pin_name)), 1U) << picture.wires[i].pin_name;
      }
    }
    EXPECT_EQ(texts.count("ConnectPinsMin"), 1U);
    for (const std::string_view name : kConnectorPins) EXPECT_GE(texts.count(std::string(name)), 1U);
    // Every chip pin number appears, whether wired or not.
    for (int pin = 1; pin <= PinCount(picture.package); ++pin) EXPECT_GE(texts.count(std::to_string(pin)), 1U);
  }
}

TEST(WiringLayout, Picture190MarksTheDefaultPinsAndDashesTheOtherChoices) {
  const PictureLayout layout = LayOutPicture(*FindWiringPicture(190));
  std::vector<std::string> marked;
  for (const Text& text : layout.texts) {
    if (text.role == TextRole::kDefaultPinName) marked.push_back(text.text);
  }
  // Only the default pin names carry the kDefaultPinName role, in the order they are laid out.
  EXPECT_EQ(marked, (std::vector<std::string>{"PE5/PGD/SDAOA(默认)", "PE4/PGC/SCL0A(默认)"}));
  std::map<int, bool> dashed;  // by chip pin
  // Keyed by chip pin, so wires to the same chip pin would collapse into one entry. The six
  // entries show six distinct chip pins.
  for (const WireRoute& wire : layout.wires) dashed[wire.chip_pin] = wire.alternative;
  EXPECT_EQ(dashed, (std::map<int, bool>{{1, true}, {2, true}, {13, false}, {14, false}, {25, false}, {26, false}}));
  // A junction is drawn where a connector pin's wires fork, at that pin's height.
  ASSERT_EQ(layout.junctions.size(), 2U) << "connector pins 1 and 3 each fork";
  EXPECT_EQ(layout.junctions[0].y, layout.connector_pins[0].tip.y);
  EXPECT_EQ(layout.junctions[1].y, layout.connector_pins[2].tip.y);
}

}  // namespace
}  // namespace workstation::wiring
