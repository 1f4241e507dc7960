#pragma once

#include <string_view>

namespace installer::core {

// The code that opens the power-user mode (packing): the build setting
// PARCELOR_ACCESS_CODE, "BuildRole7316" unless the build says otherwise.
// Never shown or logged.
[[nodiscard]] std::string_view BuiltAccessCode();

// Whether `given` is `code`, case included. Every byte of the code is looked
// at whatever the first difference, so the time taken tells nothing about
// how much of a guess was right.
[[nodiscard]] bool MatchesAccessCode(std::string_view given, std::string_view code);

}  // namespace installer::core
