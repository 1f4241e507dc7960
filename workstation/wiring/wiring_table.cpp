/*
 * Holds the fixed wiring tables: the wire lists, the pictures that use them, and the tree of chip
 * families and tasks, with lookups over them. Each wire gives a connector pin, a chip pin and that
 * chip pin's name. Several pictures share one wire list where their wiring is the same. Both
 * lookups are linear scans that return the first match: pictures by bitmap number, tree items by
 * their exact text.
 */
#include "workstation/wiring/wiring_table.h"

#include <algorithm>

namespace workstation::wiring {
namespace {

using enum Package;
using enum Task;
using enum WireChoice;

// A wire written without a fourth field takes the default choice, kOnly.
constexpr Wire kZq3120Programming[] = {
    {1, 2, "PGD/TXD"}, {2, 25, "VSS"}, {3, 1, "PGC/RXD"}, {4, 5, "VDDA"}, {5, 3, "Reset"},
};
constexpr Wire kZq3120Debugging[] = {
    {1, 2, "PGD/TXD"},
    {2, 25, "VSS"},
    {3, 1, "PGC/RXD"},
    {4, 5, "VDDA"},
};
constexpr Wire kZq3101Programming[] = {
    {4, 5, "VCC"}, {5, 10, "RXD/PA0/PRO_EN"}, {6, 22, "PGC"}, {7, 7, "VSS"}, {8, 21, "PGD"},
};
constexpr Wire kZq3101Debugging[] = {
    {1, 9, "TXD/PA1"},
    {2, 7, "VSS"},
    {3, 10, "RXD/PA0/PRO_EN"},
    {4, 5, "VCC"},
};
constexpr Wire kZq3102[] = {
    {1, 8, "PGD/TXD/PA1"},
    {2, 7, "VSS"},
    {3, 9, "PGC/RXD/PA0"},
    {4, 5, "VCC"},
};
constexpr Wire kZq3150[] = {
    {1, 8, "PA1/PGD/SDA"},
    {2, 7, "VSS"},
    {3, 1, "PA0/PGC/SCL"},
    {4, 5, "VCC"},
};
constexpr Wire kZq3103[] = {
    {1, 8, "PGD/SDAMS/PA1"},
    {2, 7, "VSS"},
    {3, 9, "PGC/SCLMS/PA0"},
    {4, 5, "VCC"},
};
constexpr Wire kZq3106[] = {
    {1, 8, "PGD/SDA/PA4"},
    {2, 7, "VSS"},
    {3, 9, "PGC/SCL/PA3"},
    {4, 5, "VCC"},
};
constexpr Wire kZq4905Programming[] = {
    {1, 25, "PE5/PGD/SDAOA"},
    {2, 13, "VSS"},
    {3, 26, "PE4/PGC/SCL0A"},
    {4, 14, "VCC"},
};
// Connector pins 1 and 3 may each go to either of two chip pins: the kDefault entry is the marked
// default, and the kAlternative entry is drawn dashed. With six wires, this is the longest list
// here.
constexpr Wire kZq4905Debugging[] = {
    {1, 25, "PE5/PGD/SDAOA", kDefault}, {1, 1, "PC5/SDA0B", kAlternative}, {2, 13, "VSS"},
    {3, 26, "PE4/PGC/SCL0A", kDefault}, {3, 2, "PC4/SCL0B", kAlternative}, {4, 14, "VCC"},
};
constexpr Wire kZq4902[] = {
    {1, 9, "PA1/PGD/SDA"},
    {2, 7, "VSS"},
    {3, 10, "PA0/PGC/SCL"},
    {4, 8, "VCC"},
};

// The ids are all distinct. ZQ3106 appears under two pairs of ids (167/166 and 179/178) with the
// same wire list.
constexpr WiringPicture kPictures[] = {
    {150, "ZQ3120", kSop28, kProgramming, kZq3120Programming},
    {157, "ZQ3120", kSop28, kSerialDebugging, kZq3120Debugging},
    {152, "ZQ3101", kSop28, kProgramming, kZq3101Programming},
    {151, "ZQ3101", kSop28, kSerialDebugging, kZq3101Debugging},
    {154, "ZQ3102", kSop28, kProgramming, kZq3102},
    {153, "ZQ3102", kSop28, kSerialDebugging, kZq3102},
    {164, "ZQ3150", kSop8, kProgramming, kZq3150},
    {165, "ZQ3150", kSop8, kIicDebugging, kZq3150},
    {156, "ZQ3103", kSop28, kProgramming, kZq3103},
    {155, "ZQ3103", kSop28, kIicDebugging, kZq3103},
    {167, "ZQ3106", kSop28, kProgramming, kZq3106},
    {166, "ZQ3106", kSop28, kIicDebugging, kZq3106},
    {179, "ZQ3106", kSop28, kProgramming, kZq3106},
    {178, "ZQ3106", kSop28, kIicDebugging, kZq3106},
    {192, "ZQ4905", kSop28, kProgramming, kZq4905Programming},
    {190, "ZQ4905", kSop28, kIicDebugging, kZq4905Debugging},
    {194, "ZQ4902", kSop28, kProgrammingAndIicDebugging, kZq4902},
};

// Depth follows the order of insertion: a depth-2 item belongs to the nearest depth-1 item above
// it. Every depth-2 picture number is in kPictures, while the root's kBrandPicture is not.
constexpr TreeItem kTree[] = {
    {"VX-IC", 0, kBrandPicture},
    {"ZQ3120", 1, std::nullopt},
    {"20烧录", 2, 150},
    {"20调试", 2, 157},
    {"ZQ3101", 1, std::nullopt},
    {"01烧录", 2, 152},
    {"01调试", 2, 151},
    {"ZQ3102", 1, std::nullopt},
    {"02烧录", 2, 154},
    {"02调试", 2, 153},
    {"ZQ3150", 1, std::nullopt},
    {"50烧录", 2, 164},
    {"50调试", 2, 165},
    {"ZQ3103/3160/3105W", 1, std::nullopt},
    {"03/60/05W烧录", 2, 156},
    {"03/60/05W调试", 2, 155},
    {"ZQ3105/54/07", 1, std::nullopt},
    {"05/54/07烧录", 2, 167},
    {"05/54/07调试", 2, 166},
    {"ZQ3106", 1, std::nullopt},
    {"06烧录", 2, 179},
    {"06调试", 2, 178},
    {"ZQ4905", 1, std::nullopt},
    {"4905烧录", 2, 192},
    {"4905调试", 2, 190},
    {"ZQ4902/4802", 1, std::nullopt},
    {"4902/4802烧录调试", 2, 194},
};

}  // namespace

std::span<const WiringPicture> WiringPictures() { return kPictures; }

const WiringPicture* FindWiringPicture(int id) {
  // Returns nullptr for any id not in kPictures, kBrandPicture included.
  const auto found = std::ranges::find(kPictures, id, &WiringPicture::id);
  return found == std::end(kPictures) ? nullptr : &*found;
}

std::span<const TreeItem> WiringTree() { return kTree; }

// The window compares the selected item's text with the labels of the
// items that have a picture; the families match none of them.
std::optional<int> PictureOfItem(std::string_view text) {
  // Texts in kTree are all distinct, so the first match is the only one. A text that matches no
  // item also gives nullopt, just as a family does.
  const auto found = std::ranges::find(kTree, text, &TreeItem::text);
  return found == std::end(kTree) ? std::nullopt : found->picture;
}

}  // namespace workstation::wiring
