/*
 * A fixed palette of 32 colours, one per channel index, used for each channel's curve and its
 * "Color" cell. Rgb's defaulted equality compares red, green and blue in turn.
 */
#pragma once

#include <array>
#include <cstdint>

namespace workstation::debugger {

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of each channel's curve and of its cell in the "Color" row.
inline constexpr std::array<Rgb, 32> kChannelColours = {{
    {255, 0, 0},     {0, 255, 0},     {248, 129, 215}, {0, 255, 255},   {255, 255, 0},   {255, 0, 255},
    {128, 0, 255},   {255, 0, 128},   {255, 128, 0},   {128, 255, 0},   {0, 128, 255},   {0, 255, 128},
    {255, 128, 128}, {128, 128, 255}, {255, 80, 0},    {0, 180, 0},     {180, 255, 0},   {255, 180, 0},
    {180, 0, 255},   {255, 0, 180},   {150, 0, 0},     {0, 150, 0},     {255, 200, 100}, {128, 255, 128},
    {128, 255, 255}, {255, 100, 230}, {150, 188, 100}, {200, 199, 150}, {236, 100, 50},  {89, 88, 190},
    {170, 150, 150}, {100, 180, 100},
}};

}  // namespace workstation::debugger
