#include "installer/core/access_code.h"

#include <cstddef>

namespace installer::core {

std::string_view BuiltAccessCode() { return PARCELOR_ACCESS_CODE; }

bool MatchesAccessCode(std::string_view given, std::string_view code) {
  unsigned difference = given.size() == code.size() ? 0U : 1U;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const unsigned char guess = given.empty() ? 0 : static_cast<unsigned char>(given[i % given.size()]);
    difference |= guess ^ static_cast<unsigned char>(code[i]);
  }
  // Keep the compiler from stopping the loop at the first difference.
  volatile unsigned settled = difference;
  return settled == 0;
}

}  // namespace installer::core
