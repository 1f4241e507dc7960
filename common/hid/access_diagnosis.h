#pragma once

#include <string>
#include <vector>

#include "common/text/language.h"

namespace common::hid {

// The line a program adds to "no device" when the device's nodes exist but
// this user may not open them; empty when there are none. Names the nodes
// and the two ways to a fix: the installed package's rule or the rule in the
// source tree.
[[nodiscard]] std::string DescribeUnopenableNodes(const std::vector<std::string>& nodes,
                                                  common::text::Language language);

}  // namespace common::hid
