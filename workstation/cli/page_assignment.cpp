/*
 * Applies one CONTROL=VALUE assignment to a chip page. The text is split at the first '=' and the
 * control is found by id or caption. The value is then checked against the control's kind before a
 * single call to the page's Select, Check or SetText. Every check comes before that call, so a
 * refused assignment returns false with a message and leaves the page untouched.
 */
#include "workstation/cli/page_assignment.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>

#include "common/text/hex_field.h"

namespace workstation::cli {
namespace {

// Returns the first control in model order whose decimal id or caption equals name, so a caption
// that equals another control's id matches whichever comes first.
const chippages::ControlModel* FindControl(const chippages::ChipPage& page, const std::string& name) {
  for (const chippages::ControlModel& model : page.model().controls) {
    if (std::to_string(model.id) == name || model.caption == name) return &model;
  }
  return nullptr;
}

// Parses the whole string as decimal: "12" gives 12, while "12a", an empty string or an
// out-of-range value give nullopt.
std::optional<int> Number(const std::string& text) {
  int value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

bool AssignControl(chippages::ChipPage& page, const std::string& assignment, std::string& error) {
  // Splits at the first '=', so "A=B=C" names control A with the value "B=C".
  const auto equals = assignment.find('=');
  if (equals == std::string::npos) {
    error = "'" + assignment + "': expected CONTROL=VALUE";
    return false;
  }
  const std::string name = assignment.substr(0, equals);
  const std::string value = assignment.substr(equals + 1);
  const chippages::ControlModel* model = FindControl(page, name);
  if (model == nullptr) {
    error = "no control '" + name + "' on " + page.model().class_name + " (see orvik-cli page show)";
    return false;
  }
  // Hidden fields may be set (the window shows them once trim mode was
  // left); a disabled one no user can change.
  if (!page.control(model->id).enabled) {
    error = fmt::format("{} {}: disabled on {}, so a user cannot change it there", model->id, model->caption,
                        page.model().class_name);
    return false;
  }
  switch (model->kind) {
    case chippages::ControlKind::kCombo: {
      const auto& entries = page.control(model->id).entries;
      const auto text = std::find(entries.begin(), entries.end(), value);
      // Exact entry text wins over an index: on a combo whose entries include "1", the value "1"
      // selects that entry, not index 1.
      const auto index =
          text != entries.end() ? std::optional<int>(static_cast<int>(text - entries.begin())) : Number(value);
      // The index must lie in [0, entries.size()); a combo with no entries refuses every value.
      if (!index || *index < 0 || *index >= static_cast<int>(entries.size())) {
        error = fmt::format("{}: '{}' is neither an entry nor an index below {}", name, value, entries.size());
        return false;
      }
      page.Select(model->id, *index);
      return true;
    }
    case chippages::ControlKind::kCheck:
      if (value != "0" && value != "1") {
        error = name + ": a check box takes 0 or 1";
        return false;
      }
      page.Check(model->id, value == "1");
      return true;
    case chippages::ControlKind::kEdit:
      if (!common::text::IsHexNumber(value)) {
        error = name + ": '" + value + "' is not a hexadecimal number";
        return false;
      }
      page.SetText(model->id, value);
      return true;
  }
  // Reached only when kind holds a value outside the three handled cases.
  return false;
}

}  // namespace workstation::cli
