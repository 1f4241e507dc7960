#pragma once

#include <string>
#include <vector>

#include "workstation/wiring/wiring_table.h"

namespace workstation::wiring {

// Every wiring picture is this size, in logical pixels.
inline constexpr int kPictureWidth = 484;
inline constexpr int kPictureHeight = 333;

struct Point {
  int x;
  int y;

  friend bool operator==(const Point&, const Point&) = default;
};

struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

// A text is centred vertically on its point and aligned on it horizontally.
enum class Align { kLeft, kCentre, kRight };
// What a text is, which sets its font and colour.
enum class TextRole { kTitle, kCaption, kPinNumber, kPinName, kDefaultPinName, kWireName };
struct Text {
  std::string text;
  Point at;
  Align align;
  TextRole role;
};

// A pin: a short line from the body's edge to its tip, where wires meet it.
struct Pin {
  int number;
  Point edge;
  Point tip;
};

struct WireRoute {
  std::string name;  // "W0", "D3"
  int connector_pin;
  int chip_pin;
  bool alternative;           // the choice that is not the marked default: drawn dashed
  std::vector<Point> points;  // from the connector pin's tip to the chip pin's tip, every leg level or upright
};

// Where everything of a wiring picture lies. The connector stands on the
// left with its pins to the right; the chip's pins count down its left side
// and up its right side. Wires leave the connector level, turn upright in a
// lane of their own between connector and chip, and reach a pin on the
// chip's left side level; a pin on its right side is reached over the top
// of the chip and down a lane of its own beside it. Lanes are given so that
// wires cross as little as they can, and no two wires of different
// connector pins ever run along each other.
struct PictureLayout {
  Box connector;
  std::vector<Pin> connector_pins;  // pins 1..8
  Box chip;
  std::vector<Pin> chip_pins;  // pins 1..n
  std::vector<WireRoute> wires;
  std::vector<Point> junctions;  // where the wires of one connector pin part
  std::vector<Text> texts;
};

[[nodiscard]] PictureLayout LayOutPicture(const WiringPicture& picture);

// "ZQ3120  SOP28  烧录接线": chip, package and task.
[[nodiscard]] std::string PictureTitle(const WiringPicture& picture);

}  // namespace workstation::wiring
