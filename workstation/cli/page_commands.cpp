/*
 * Implements `page show`, `page set` and `page bytes`. Each one first loads the chosen chip's
 * configuration or trim page from Parameters.ini through Load. Show prints the page's controls and
 * byte labels, set applies the assignments and saves, and bytes prints the byte sequences an
 * operation would send. All three subcommands share one PageArguments that CLI11 fills during
 * parsing, and the handlers read it only when run. Load and input errors exit as kBadInput; a
 * failed save exits as kRefused.
 */
#include <fmt/format.h>
#include <fmt/ostream.h>

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "workstation/chippages/chip_pages.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/command.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/cli/page_assignment.h"

namespace workstation::cli {
namespace {

using chippages::ChipPage;
using chippages::ChipPages;
using chippages::ControlKind;
using chippages::ControlModel;
using chippages::PageKind;

// CLI11 writes every page subcommand's values into one shared instance, so a field is meaningful
// only for the subcommand that declared it.
struct PageArguments {
  bool trim = false;
  std::vector<std::string> assignments;  // CONTROL=VALUE
  std::string operation;                 // for `page bytes`
  std::string read_back;                 // the chip's words 0 and 1 for the ZQ3120 lock
};

// The chosen chip's page, loaded from the Parameters.ini the options name.
struct LoadedPage {
  int IC_type = 0;
  std::unique_ptr<chippages::ChipPages> pages;
  common::ini::PrivateProfile parameters{""};
  // Holds the Parameters.ini lock taken in Load for as long as this LoadedPage lives, which covers
  // both the read and the Save in SetPage.
  std::shared_ptr<const common::files::FileLock> hold;
  // Points into *pages; moving the unique_ptr keeps that address, so the pointer stays valid as
  // the LoadedPage moves out of Load.
  chippages::ChipPage* page = nullptr;
};

// Each run starts the pages afresh, as a window that was just opened: a
// configuration page shows its trim-derived fields only after trim mode was
// left, which one run cannot do.
std::optional<LoadedPage> Load(const CommandContext& context, bool trim, std::string& error) {
  // Resolving the chip may warn and still succeed; the warning goes to stderr and only a missing
  // IC_type aborts.
  const ChipChoice choice = ResolveChip(context.options);
  if (!choice.warning.empty()) context.err << choice.warning << '\n';
  const auto IC_type = choice.IC_type;
  if (!IC_type) {
    error = choice.error;
    return std::nullopt;
  }
  LoadedPage loaded;
  loaded.IC_type = *IC_type;
  loaded.parameters = common::ini::PrivateProfile(ParametersPath(context.options));
  // A save writes every key of the page as it was read: another save in
  // between would be undone.
  loaded.hold = loaded.parameters.Hold();
  loaded.pages = std::make_unique<chippages::ChipPages>(loaded.parameters, *IC_type, context.options.language);
  const chippages::PageKind kind = trim ? chippages::PageKind::kTrim : chippages::PageKind::kConfiguration;
  // Null when the chip has no page of this kind; the Load calls below run only after this check.
  loaded.page = loaded.pages->Page(*IC_type, kind);
  if (loaded.page == nullptr) {
    error = fmt::format("IC_type {} has no chip page", *IC_type);
    return std::nullopt;
  }
  loaded.pages->Load(*IC_type, kind, loaded.parameters, context.options.language);
  // The trim page's partner is loaded too, so `page bytes` sees both.
  loaded.pages->Load(*IC_type, trim ? chippages::PageKind::kConfiguration : chippages::PageKind::kTrim,
                     loaded.parameters, context.options.language);
  return loaded;
}

const char* KindName(chippages::ControlKind kind) {
  // Indexes by the enum's value, so the names line up only while kCombo, kCheck and kEdit are 0, 1
  // and 2 in that order.
  constexpr const char* kNames[] = {"combo", "check", "edit"};
  return kNames[static_cast<int>(kind)];
}

// Beyond the common fields, only the value field of the control's kind is present (entries and
// selection, checked, or text), so a reader must look at "kind" first.
nlohmann::json ControlJson(const chippages::ControlModel& model, const chippages::ControlState& state) {
  nlohmann::json control{{"id", model.id},
                         {"kind", KindName(model.kind)},
                         {"caption", model.caption},
                         {"enabled", state.enabled},
                         {"visible", state.visible}};
  switch (model.kind) {
    case chippages::ControlKind::kCombo:
      control["entries"] = state.entries;
      control["selection"] = state.selection;
      break;
    case chippages::ControlKind::kCheck:
      control["checked"] = state.checked;
      break;
    case chippages::ControlKind::kEdit:
      control["text"] = state.text;
      break;
  }
  return control;
}

std::string ControlLine(const chippages::ControlModel& model, const chippages::ControlState& state) {
  std::string value;
  switch (model.kind) {
    case chippages::ControlKind::kCombo:
      // A negative selection means no entry. Otherwise the index is zero-based: selection 1 of
      // {"off","on"} prints "on [entry 1 of 2]", and the whole line reads like "  12 Speed: on
      // [entry 1 of 2] (disabled)".
      value = state.selection < 0
                  ? "(no entry)"
                  : fmt::format("{} [entry {} of {}]", state.entries[static_cast<std::size_t>(state.selection)],
                                state.selection, state.entries.size());
      break;
    case chippages::ControlKind::kCheck:
      value = state.checked ? "[x]" : "[ ]";
      break;
    case chippages::ControlKind::kEdit:
      value = state.text;
      break;
  }
  std::string notes;
  if (!state.enabled) notes += " (disabled)";
  if (!state.visible) notes += " (hidden)";
  return fmt::format("  {} {}: {}{}", model.id, model.caption, value, notes);
}

int ShowPage(const PageArguments& arguments, const CommandContext& context) {
  std::string error;
  const auto loaded = Load(context, arguments.trim, error);
  if (!loaded) {
    context.err << error << '\n';
    return kBadInput;
  }
  const chippages::ChipPage& page = *loaded->page;
  if (context.options.json) {
    nlohmann::json controls = nlohmann::json::array();
    for (const chippages::ControlModel& model : page.model().controls)
      controls.push_back(ControlJson(model, page.control(model.id)));
    nlohmann::json labels = nlohmann::json::array();
    // Pushes one label per byte, empty ones included, so labels[i] lines up with bytes[i] in the
    // JSON.
    for (std::size_t i = 0; i < page.bytes().size(); ++i) labels.push_back(page.label(static_cast<int>(i)));
    context.out << nlohmann::json{{"page", page.model().class_name},
                                  {"dialog", page.model().dialog_id},
                                  {"ic_type", loaded->IC_type},
                                  {"title", page.title()},
                                  {"controls", controls},
                                  {"labels", labels},
                                  {"bytes", std::vector<int>(page.bytes().begin(), page.bytes().end())}}
                       .dump()
                << '\n';
    return kSuccess;
  }
  fmt::print(context.out, "{} ({}, dialog {})\n", page.title(), page.model().class_name, page.model().dialog_id);
  for (const chippages::ControlModel& model : page.model().controls)
    context.out << ControlLine(model, page.control(model.id)) << '\n';
  // The text form skips empty labels, unlike the JSON array.
  for (std::size_t i = 0; i < page.bytes().size(); ++i) {
    if (!page.label(static_cast<int>(i)).empty()) context.out << "  " << page.label(static_cast<int>(i)) << '\n';
  }
  return kSuccess;
}

int SetPage(const PageArguments& arguments, const CommandContext& context) {
  std::string error;
  auto loaded = Load(context, arguments.trim, error);
  if (!loaded) {
    context.err << error << '\n';
    return kBadInput;
  }
  // A page without save keys is refused before any assignment runs, because its changes could
  // never reach Parameters.ini.
  if (loaded->page->model().save.empty()) {
    context.err << loaded->page->model().class_name
                << " saves nothing to Parameters.ini: its changes live only in the open page (nothing saved)\n";
    return kBadInput;
  }
  // Assignments run in command-line order on the same page, so each one is checked against the
  // state the earlier ones left. The first refusal returns before Save, so the file stays
  // unchanged.
  for (const std::string& assignment : arguments.assignments) {
    if (!AssignControl(*loaded->page, assignment, error)) {
      context.err << error << " (nothing saved)\n";
      return kBadInput;
    }
  }
  // Save signals failure with a non-empty message, and that is the only route to kRefused here.
  if (const std::string failed = loaded->page->Save(loaded->parameters); !failed.empty()) {
    context.err << failed << '\n';
    return kRefused;
  }
  // Prints the non-empty byte labels of the page as the assignments left it.
  for (std::size_t i = 0; i < loaded->page->bytes().size(); ++i) {
    if (!loaded->page->label(static_cast<int>(i)).empty())
      context.out << loaded->page->label(static_cast<int>(i)) << '\n';
  }
  return kSuccess;
}

// Parses comma-separated hex bytes: "0e,87" gives {0x0E, 0x87} and empty text gives an empty
// vector. An empty field between commas, a non-hex character or a value above FF gives nullopt.
std::optional<std::vector<std::uint8_t>> ReadBack(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t at = 0; at < text.size();) {
    // When no comma remains, find returns npos; min clamps it to the end, so the last field runs
    // to the end of the text.
    const auto comma = std::min(text.find(',', at), text.size());
    unsigned value = 0;
    const auto [end, status] = std::from_chars(text.data() + at, text.data() + comma, value, 16);
    if (status != std::errc() || end != text.data() + comma || value > 0xFF) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(value));
    at = comma + 1;
  }
  return bytes;
}

int PageBytes(const PageArguments& arguments, const CommandContext& context) {
  std::string error;
  // Always loads the configuration page, together with its trim partner; the bytes subcommand has
  // no --trim.
  const auto loaded = Load(context, false, error);
  // Parsed even when --read-back is absent; the resulting empty vector is refused only in the
  // locked ZQ3120 case below.
  const auto read_back = ReadBack(arguments.read_back);
  if (!loaded || !read_back) {
    // With the page loaded, the failure must be the read-back text. Otherwise the load error is
    // printed, even if the read-back text was bad as well.
    context.err << (loaded ? "--read-back: two hexadecimal bytes, as 0e,87" : error) << '\n';
    return kBadInput;
  }
  const chippages::ChipPages& pages = *loaded->pages;
  const int type = loaded->IC_type;
  std::vector<std::vector<std::uint8_t>> steps;
  if (arguments.operation == "config-write") {
    steps = {pages.ConfigWordWrite(type)};
    // Some chips add a second write step; an empty one is left out, so steps holds one or two
    // sequences.
    if (auto second = pages.ConfigWordSecondStep(type); !second.empty()) steps.push_back(std::move(second));
  } else if (arguments.operation == "config-stage") {
    // Only IC_type 0 with the ZQ3120 lock set needs the chip's words; more than two bytes pass
    // this check.
    if (type == 0 && pages.Zq3120Locked() && read_back->size() < 2) {
      context.err << "the ZQ3120 lock keeps the chip's words 0 and 1: give them with --read-back XX,YY\n";
      return kBadInput;
    }
    steps = {pages.ConfigStage(type, *read_back)};
  } else if (arguments.operation == "trim-write") {
    steps = {pages.TrimWordWrite(type)};
  } else {
    // After the IsMember check only "vx" reaches this branch: the bytes a production file gets.
    steps = {pages.ProductionFileBytes(type)};
  }
  if (context.options.json) {
    context.out << nlohmann::json{{"ic_type", type}, {"for", arguments.operation}, {"steps", steps}}.dump() << '\n';
  } else {
    // Prints each step on its own line as two-digit uppercase hex bytes separated by spaces, e.g.
    // 0E 87.
    for (const auto& step : steps) fmt::print(context.out, "{:02X}\n", fmt::join(step, " "));
  }
  return kSuccess;
}

}  // namespace

void AddPageCommands(CLI::App& app, Commands& commands) {
  CLI::App* page = app.add_subcommand("page", "Show and change a chip's configuration or trim page (Parameters.ini)");
  // Exactly one of show, set or bytes must follow `page`.
  page->require_subcommand(1);
  // One PageArguments is shared by all three subcommands and captured by every handler, so it
  // outlives this function.
  auto arguments = std::make_shared<PageArguments>();
  // Wraps a plain handler so that it reads the shared arguments only at run time, after parsing
  // has filled them.
  const auto run = [arguments](int (*command)(const PageArguments&, const CommandContext&)) {
    return [arguments, command](const CommandContext& context) { return command(*arguments, context); };
  };

  CLI::App* show = page->add_subcommand("show", "Print the page: title, controls with their choices, byte labels");
  show->add_flag("--trim", arguments->trim, "The trim page instead of the configuration page");
  commands.push_back({show, run(ShowPage)});

  CLI::App* set = page->add_subcommand(
      "set", "Give controls values as a user would (entry text or index, 0/1, hexadecimal text), then save");
  set->add_flag("--trim", arguments->trim, "The trim page instead of the configuration page");
  // At least one assignment is required; each further positional argument is another
  // CONTROL=VALUE.
  set->add_option("CONTROL=VALUE", arguments->assignments, "A control by id or caption, and its value")->required();
  commands.push_back({set, run(SetPage)});

  CLI::App* bytes = page->add_subcommand("bytes", "Print the bytes an operation would send");
  bytes->add_option("--for", arguments->operation, "config-write, config-stage, trim-write or vx")
      ->required()
      ->check(CLI::IsMember({"config-write", "config-stage", "trim-write", "vx"}));
  // Only config-stage reads this value.
  bytes->add_option("--read-back", arguments->read_back, "The chip's words 0 and 1 (ZQ3120 lock), as 0e,87");
  commands.push_back({bytes, run(PageBytes)});
}

}  // namespace workstation::cli
