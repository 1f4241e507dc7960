// Any NAME=VALUE lines as orvik-cli ctk-params takes them: a refused value
// changes nothing, and whatever was stored encodes into the download.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "workstation/debugger/ctk_fields.h"
#include "workstation/debugger/ctk_parameters.h"
#include "workstation/shell/chip_catalogue.h"

using namespace workstation::debugger;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CtkParameters ctk;
  // Takes one line per pass, up to the next newline; a last line without one is taken whole, and
  // the removal is clamped to the text.
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    const std::string_view assignment = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const auto equals = assignment.find('=');
    // The name runs to the first '='; everything after it is the value, any further '=' included.
    if (equals == std::string_view::npos) continue;
    const CtkParameters before = ctk;
    const std::string refusal = AssignCtkValue(ctk, assignment.substr(0, equals), assignment.substr(equals + 1));
    // A nonempty answer is a refusal, and a refusal must leave every field as it was.
    if (!refusal.empty() && before != ctk) std::abort();
  }
  // Whatever was stored is then encoded for each catalogue chip, and the results are discarded.
  for (const workstation::shell::ChipEntry& chip : workstation::shell::ChipCatalogue())
    (void)CtkCommandParameters(ctk, chip.IC_type);
  for (const CtkField& field : CtkFields()) {
    (void)SetUpEntryIndex(field, ctk);
    (void)SetUpText(field, ctk);
  }
  return 0;
}
