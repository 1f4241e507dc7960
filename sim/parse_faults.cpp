/*
 * Parses a comma-separated fault list into Faults. Each entry is trimmed, matched by name against
 * kFaultNames, checked for whether it takes a number, and then applied through that entry's
 * function. The first bad entry stops the parse and leaves a message in error. A later entry for
 * the same fault overwrites an earlier one.
 */
#include <charconv>
#include <limits>

#include "sim/sim_options.h"

namespace sim {
namespace {

// corrupt-read accepts addresses 0..0xFFFF only.
constexpr std::uint32_t kLastFlashAddress = 0xFFFF;
// Upper bound that admits every uint32_t.
constexpr std::uint32_t kAny = std::numeric_limits<std::uint32_t>::max();

// One entry of a fault list: a bare name, or name:NUMBER with the number in
// [min, max].
struct FaultName {
  std::string_view name;
  bool takes_number;
  std::uint32_t min, max;
  void (*apply)(Faults&, std::uint32_t);
};

// Entries without a number receive 0 from ApplyFault and ignore it; drop and disconnect refuse 0
// through their minimum of 1.
constexpr FaultName kFaultNames[] = {
    // Report numbers count from 1.
    {"drop", true, 1, kAny, [](Faults& f, std::uint32_t k) { f.drop_answer_to = k; }},
    {"delay", true, 0, kAny, [](Faults& f, std::uint32_t us) { f.delay_us = us; }},
    {"refuse-flash", false, 0, 0, [](Faults& f, std::uint32_t) { f.refuse_flash = true; }},
    {"corrupt-read", true, 0, kLastFlashAddress, [](Faults& f, std::uint32_t at) { f.corrupt_read_at = at; }},
    {"power-fail", false, 0, 0, [](Faults& f, std::uint32_t) { f.power_fail = true; }},
    {"prog-fail", false, 0, 0, [](Faults& f, std::uint32_t) { f.prog_fail = true; }},
    {"bad-config", false, 0, 0, [](Faults& f, std::uint32_t) { f.bad_config = true; }},
    {"bad-version", false, 0, 0, [](Faults& f, std::uint32_t) { f.bad_version = true; }},
    {"disconnect", true, 1, kAny, [](Faults& f, std::uint32_t k) { f.disconnect_after = k; }},
    {"bad-parity", false, 0, 0, [](Faults& f, std::uint32_t) { f.bad_parity = true; }},
};

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // A blank entry becomes empty, and ParseFaults treats an empty list as no faults.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Decimal, or hexadecimal after 0x; the whole text must be the number.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
  int base = 10;
  // Requiring more than two characters leaves a bare "0x" in base 10, where from_chars stops at
  // 'x' and the end check rejects it; "0x1A" gives 26.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Rejects an empty number, as in "drop:", any sign or trailing text, and values too large for
  // uint32_t.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool ApplyFault(std::string_view entry, Faults& faults, std::string& error) {
  const auto colon = entry.find(':');
  // Without a colon, substr(0, npos) takes the whole entry as the name.
  const std::string_view name = entry.substr(0, colon);
  const FaultName* known = nullptr;
  for (const FaultName& candidate : kFaultNames) {
    if (candidate.name == name) known = &candidate;
  }
  if (known == nullptr) {
    error = "unknown fault '" + std::string(name) + "'";
    return false;
  }
  if (!known->takes_number) {
    if (colon != std::string_view::npos) {
      error = "fault '" + std::string(name) + "' takes no number";
      return false;
    }
    known->apply(faults, 0);
    return true;
  }
  if (colon == std::string_view::npos) {
    error = "fault '" + std::string(name) + "' needs a number";
    return false;
  }
  // "delay:0x10" applies 16; "drop:0" fails the minimum of 1.
  const auto number = ParseNumber(entry.substr(colon + 1));
  if (!number || *number < known->min || *number > known->max) {
    error = "bad number in '" + std::string(entry) + "'";
    return false;
  }
  known->apply(faults, *number);
  return true;
}

}  // namespace

std::optional<Faults> ParseFaults(std::string_view list, std::string& error) {
  Faults faults;
  // Only a list that is wholly blank means no faults; an empty entry such as the one after a
  // trailing comma is reported as unknown fault ''.
  if (Trimmed(list).empty()) return faults;
  while (true) {
    const auto comma = list.find(',');
    if (!ApplyFault(Trimmed(list.substr(0, comma)), faults, error)) return std::nullopt;
    if (comma == std::string_view::npos) return faults;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace sim
