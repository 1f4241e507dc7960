#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace workstation::wiring {

// The adapter's 8-pin connector, pin 1 first.
inline constexpr std::array<std::string_view, 8> kConnectorPins = {"TXD", "GND", "RXD", "VCC",
                                                                   "VPP", "PGC", "GND", "PGD"};

enum class Package { kSop8, kSop28 };
[[nodiscard]] constexpr int PinCount(Package package) { return package == Package::kSop8 ? 8 : 28; }

// What a picture wires the chip for.
enum class Task { kProgramming, kSerialDebugging, kIicDebugging, kProgrammingAndIicDebugging };

// One wire from a connector pin to a pin of the chip. Where a connector pin
// may go to either of two chip pins, one of them is the marked default.
enum class WireChoice { kOnly, kDefault, kAlternative };
struct Wire {
  int connector_pin;  // 1..8
  int chip_pin;       // 1..pin count
  std::string_view pin_name;
  WireChoice choice = WireChoice::kOnly;
};

// A wiring picture, by its bitmap number. Pictures that show the same
// wiring share one wire list.
struct WiringPicture {
  int id;
  std::string_view chip;
  Package package;
  Task task;
  std::span<const Wire> wires;
};

// The brand picture the tree's root shows.
inline constexpr int kBrandPicture = 159;

[[nodiscard]] std::span<const WiringPicture> WiringPictures();
[[nodiscard]] const WiringPicture* FindWiringPicture(int id);

// The tree of chip families and tasks, in the order its items are inserted
// (each at the end of its parent): the root, then every family followed by
// its tasks.
struct TreeItem {
  std::string_view text;
  int depth;                   // 0 the root, 1 a chip family, 2 a task
  std::optional<int> picture;  // none for a chip family
};
[[nodiscard]] std::span<const TreeItem> WiringTree();

// The picture shown when the item with this text is selected; nullopt for a
// chip family, which leaves the picture shown before in place.
[[nodiscard]] std::optional<int> PictureOfItem(std::string_view text);

}  // namespace workstation::wiring
