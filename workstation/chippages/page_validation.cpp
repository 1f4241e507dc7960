/*
 * Checks a page model before it reaches the chip and collects one line per problem. The checks
 * cover ids that the dialog addresses more than once, each control's choices and edit rule against
 * its kind and the page's bytes, and the load and save bindings against the page's bytes and
 * controls. ValidatePage runs the checks in a fixed order into one shared list. It then puts the
 * model's class name in front of each line, so an empty result means the model passed.
 */
#include "workstation/chippages/page_validation.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace workstation::chippages {
namespace {

using Problems = std::vector<std::string>;

// Indexed by the numeric value of a ControlKind, so the order of these names has to follow the
// order of the enum.
constexpr const char* kKindNames[] = {"combo box", "check box", "edit field"};
const char* KindName(ControlKind kind) { return kKindNames[static_cast<int>(kind)]; }

// A byte number is valid only as an index into model.bytes: with four bytes, 0 to 3 pass, while -1
// and 4 fail.
bool HasByte(const PageModel& model, int byte) { return byte >= 0 && byte < static_cast<int>(model.bytes.size()); }

// Every id the dialog addresses is used once: controls, byte labels, title and save button.
void CheckIds(const PageModel& model, Problems& problems) {
  // Maps each id to the first item that used it. emplace never replaces an entry, so the first
  // user stays recorded and each later user adds one problem. For example, control 1001 and a
  // title with id 1001 give "id 1001 is both control … and the title".
  std::map<int, std::string> users;
  const auto use = [&](int id, const std::string& user) {
    // Negative ids are skipped, so any number of items without a resource id can share the same
    // negative value.
    if (id < 0) return;  // not addressed by a resource id
    const auto [found, added] = users.emplace(id, user);
    if (!added) problems.push_back(fmt::format("id {} is both {} and {}", id, found->second, user));
  };
  for (const ControlModel& control : model.controls) use(control.id, "control " + control.caption);
  for (const ByteModel& byte : model.bytes) use(byte.label_id, "the label of " + byte.name);
  use(model.title_id, "the title");
  use(model.save_button_id, "the save button");
}

void CheckChoices(const PageModel& model, const ControlModel& control, Problems& problems) {
  const std::string name = fmt::format("{} {} ({})", KindName(control.kind), control.id, control.caption);
  // Each write to a missing byte adds its own line, so one bad choice can report several bytes.
  for (const Writes& writes : control.choices) {
    for (const BitWrite& write : writes) {
      if (!HasByte(model, write.byte)) problems.push_back(fmt::format("{} writes byte {}", name, write.byte));
    }
  }
  switch (control.kind) {
    case ControlKind::kCombo:
      // A combo box filled on load must have no fixed entries yet, since its entries arrive at
      // load time. It must still have choices, so either fault gives the same line.
      if (control.filled_on_load) {
        if (!control.entries.empty() || control.choices.empty())
          problems.push_back(name + " is filled on load: no entries until then, but its choices");
      } else if (!control.choices.empty() && control.choices.size() != control.entries.size()) {
        problems.push_back(
            fmt::format("{} has {} entries and {} choices", name, control.entries.size(), control.choices.size()));
      }
      break;
    case ControlKind::kCheck:
      // A check box has either no choices or exactly two, the unchecked one and the checked one.
      if (!control.choices.empty() && control.choices.size() != 2)
        problems.push_back(fmt::format("{} has {} choices, not unchecked and checked", name, control.choices.size()));
      break;
    case ControlKind::kEdit:
      if (!control.choices.empty()) problems.push_back(name + " has choices");
      break;
  }
  const bool is_edit = control.kind == ControlKind::kEdit;
  // An edit rule is required on edit fields and refused on every other kind; only a matching pair
  // reaches the range checks below.
  if (is_edit != control.edit.has_value()) {
    problems.push_back(name + (is_edit ? " has no edit rule" : " has an edit rule"));
  } else if (control.edit) {
    if (!HasByte(model, control.edit->byte))
      problems.push_back(fmt::format("{} edits byte {}", name, control.edit->byte));
    // The negative shift is tested first, so the shift itself never runs with a negative count.
    // The shifted mask must fit in one byte: mask 0x0F with shift 4 gives 0xF0 and passes, while
    // shift 5 gives 0x1E0 and is reported.
    if (control.edit->shift < 0 || (control.edit->mask << control.edit->shift) > 0xFF)
      problems.push_back(name + " shifts its value out of the byte");
  }
}

// The kind of control each source reads or fills.
ControlKind KindOf(Binding::Source source) {
  // kByte also lands on the default, but CheckBindings handles byte bindings before it calls this.
  switch (source) {
    case Binding::Source::kCheck:
      return ControlKind::kCheck;
    case Binding::Source::kEditValue:
      return ControlKind::kEdit;
    default:
      return ControlKind::kCombo;
  }
}

// `list` ("load" or "save") only labels the messages; both lists get the same checks.
void CheckBindings(const PageModel& model, const std::vector<Binding>& bindings, const char* list, Problems& problems) {
  for (const Binding& binding : bindings) {
    const std::string name = fmt::format("{} key [{}] {}", list, binding.key.section, binding.key.key);
    if (binding.key.section.empty() || binding.key.key.empty()) problems.push_back(name + " has no name");
    // For a byte binding, the target is a byte number rather than a control id, so the control
    // checks below do not apply to it.
    if (binding.source == Binding::Source::kByte) {
      if (!HasByte(model, binding.target)) problems.push_back(fmt::format("{} names byte {}", name, binding.target));
      continue;
    }
    // Finds the first control whose id equals the target; CheckIds reports duplicate ids on their
    // own.
    const auto control = std::ranges::find(model.controls, binding.target, &ControlModel::id);
    if (control == model.controls.end()) {
      problems.push_back(fmt::format("{} names no control ({})", name, binding.target));
    } else if (control->kind != KindOf(binding.source)) {
      problems.push_back(fmt::format("{} is read as a {} but {} is a {}", name, KindName(KindOf(binding.source)),
                                     control->id, KindName(control->kind)));
    }
  }
}

}  // namespace

// Runs the id checks, then each control in model order, then the load bindings and then the save
// bindings, so the problems come out in that order.
std::vector<std::string> ValidatePage(const PageModel& model) {
  Problems problems;
  CheckIds(model, problems);
  for (const ControlModel& control : model.controls) CheckChoices(model, control, problems);
  CheckBindings(model, model.load, "load", problems);
  CheckBindings(model, model.save, "save", problems);
  for (std::string& problem : problems) problem = model.class_name + ": " + problem;
  return problems;
}

}  // namespace workstation::chippages
