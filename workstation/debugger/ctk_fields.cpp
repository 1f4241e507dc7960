/*
 * Table-driven access to CTK parameters by key. Each CtkField binds a key to a CtkParameters
 * member through Field, with a label, an entry kind, and either combo entries or a limit and a
 * printf format. AssignCtkValue finds the key without regard to case, parses the text by the
 * field's kind, and stores it. It returns an empty string on success and a message otherwise. Keys
 * of the form CTK_THRESHOLD[i] set per-channel thresholds instead. SetUpEntryIndex and SetUpText
 * read values back for display.
 */
#include "workstation/debugger/ctk_fields.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "common/text/ascii_case.h"
#include "common/text/format.h"
#include "workstation/debugger/debug_texts.h"

namespace workstation::debugger {
namespace {

using common::text::EqualsIgnoringCase;

constexpr ComboEntry kRegisterValues[] = {
    {"0x00", 0}, {"0x01", 1}, {"0x02", 2}, {"0x03", 3}, {"0x04", 4},  {"0x05", 5},
    {"0x06", 6}, {"0x07", 7}, {"0x08", 8}, {"0x09", 9}, {"0x0a", 10},
};
// Takes the first `count` entries: RegisterValues(8) offers 0x00 to 0x07.
constexpr std::span<const ComboEntry> RegisterValues(std::size_t count) {
  return std::span<const ComboEntry>(kRegisterValues).first(count);
}
constexpr ComboEntry kAdaptive[] = {{"不使能", 0}, {"使能", 1}};
constexpr ComboEntry kRb[] = {{"15K", 0}, {"20K", 1}, {"5K", 2}, {"10K", 3}};
constexpr ComboEntry kSync[] = {{"0", 0}, {"1", 1}};
constexpr ComboEntry kPackage[] = {{"SOP8", 3}, {"SOP16", 1}, {"SOP28", 2}};
// Text "1" stores 0 and text "0" stores 1. Because ComboValue matches text first, typing "1"
// stores 0.
constexpr ComboEntry kDebugWork[] = {{"1", 0}, {"0", 1}};

// The inclusive maximum for Set_Baseline.
constexpr std::uint32_t kBaselineLimit = 32768;
// The maximum number of hex digits typed for Set_SNopen, matching its "%08X" display; kAdcDigits
// does the same for ADC_OPEN.
constexpr std::uint32_t kMaskDigits = 8;
constexpr std::uint32_t kAdcDigits = 2;
constexpr std::uint32_t kThresholdLimit = 255;
constexpr std::string_view kThresholdPrefix = "CTK_THRESHOLD[";

const CtkField kFields[] = {
    {Field<&CtkParameters::CTK_RESO>("CTK_RESO"), "RESO", CtkEntry::kCombo, RegisterValues(8)},
    {Field<&CtkParameters::CTK_DS>("CTK_DS"), "DS", CtkEntry::kCombo, RegisterValues(9)},
    {Field<&CtkParameters::CTK_RV>("CTK_RV"), "REF", CtkEntry::kCombo, RegisterValues(8)},
    {Field<&CtkParameters::CTK_PRS>("CTK_PRS"), "PRS", CtkEntry::kCombo, RegisterValues(11)},
    {Field<&CtkParameters::CTK_Adaptive_EN>("CTK_Adaptive_EN"), "自适应", CtkEntry::kCombo, kAdaptive},
    {Field<&CtkParameters::CTK_Rb>("CTK_Rb"), "Rb", CtkEntry::kCombo, kRb},
    {Field<&CtkParameters::Set_Baseline>("Set_Baseline"), "适应线", CtkEntry::kDecimal, {}, kBaselineLimit, "%d"},
    {Field<&CtkParameters::Set_SNopen>("Set_SNopen"), "开启通道0X", CtkEntry::kHexDigits, {}, kMaskDigits, "%08X"},
    {Field<&CtkParameters::CTK_ADC>("CTK_ADC"), "ADC_RESO", CtkEntry::kCombo, RegisterValues(8)},
    {Field<&CtkParameters::CTK_DMS>("CTK_DMS"), "同步", CtkEntry::kCombo, kSync},
    {Field<&CtkParameters::Chip_type>("Chip_type"), "封装", CtkEntry::kCombo, kPackage},
    {Field<&CtkParameters::Debug_Work>("Debug_Work"), "调试", CtkEntry::kCombo, kDebugWork},
    {Field<&CtkParameters::ADC_OPEN>("ADC_OPEN"), "ADC_EN  0X", CtkEntry::kHexDigits, {}, kAdcDigits, "%02X"},
};

// Accepts only text made up wholly of digits in `base`, within uint32. "12x", an empty string,
// "-1" and a "0x" prefix are all rejected.
std::optional<std::uint32_t> Number(std::string_view text, int base) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string EntryList(std::span<const ComboEntry> entries) {
  std::string list;
  // Joins entry texts with ", ", as in "15K, 20K, 5K, 10K".
  for (const ComboEntry& entry : entries) list += (list.empty() ? "" : ", ") + std::string(entry.text);
  return list;
}

// An entry by its text, else by the value it stores.
std::optional<std::uint8_t> ComboValue(std::span<const ComboEntry> entries, std::string_view value) {
  // Text matches first and ignores case, so "0X0A" selects the "0x0a" entry.
  for (const ComboEntry& entry : entries) {
    if (EqualsIgnoringCase(entry.text, value)) return entry.value;
  }
  // Falls back to the stored value in decimal: "10" selects 10 among RegisterValues(11), but "11"
  // matches nothing.
  const auto number = Number(value, 10);
  for (const ComboEntry& entry : entries) {
    if (number && *number == entry.value) return entry.value;
  }
  return std::nullopt;
}

std::string Assign(CtkParameters& ctk, const CtkField& field, std::string_view value) {
  const std::string_view key = field.access.key;
  switch (field.entry) {
    case CtkEntry::kCombo:
      if (const auto stored = ComboValue(field.entries, value)) {
        field.access.set(ctk, *stored);
        return {};
      }
      return std::string(key) + " takes one of: " + EntryList(field.entries);
    case CtkEntry::kDecimal:
      // The limit is inclusive: 32768 is accepted for Set_Baseline, and 32769 is rejected.
      if (const auto number = Number(value, 10); number && *number <= field.limit) {
        field.access.set(ctk, *number);
        return {};
      }
      return common::text::Format("%s takes a whole number from 0 to %u", std::string(key), field.limit);
    case CtkEntry::kHexDigits:
      // The typed text's length is limited, not the value: for ADC_OPEN, "1F" passes and "01F"
      // fails, even though both equal 31.
      if (const auto number = Number(value, 16); number && value.size() <= field.limit) {
        field.access.set(ctk, *number);
        return {};
      }
      return common::text::Format("%s takes up to %u hexadecimal digits", std::string(key), field.limit);
  }
  // Reached only for an entry kind no case above handles; the field is left unchanged.
  return {};
}

// The channel of "CTK_THRESHOLD[i]", i in 0..31.
std::optional<std::size_t> ThresholdChannel(std::string_view key) {
  // The shortest valid key is the prefix, one digit and "]", as in "CTK_THRESHOLD[0]"; the prefix
  // is matched without regard to case.
  if (key.size() < kThresholdPrefix.size() + 2 ||
      !EqualsIgnoringCase(key.substr(0, kThresholdPrefix.size()), kThresholdPrefix) || key.back() != ']') {
    return std::nullopt;
  }
  const auto channel = Number(key.substr(kThresholdPrefix.size(), key.size() - kThresholdPrefix.size() - 1), 10);
  // A channel at or beyond common::wire::kMaxChannels is rejected like a malformed key.
  if (!channel || *channel >= common::wire::kMaxChannels) return std::nullopt;
  return *channel;
}

}  // namespace

std::span<const CtkField> CtkFields() { return kFields; }

int SetUpEntryIndex(const CtkField& field, const CtkParameters& ctk) {
  const std::int64_t index = field.access.get(ctk);
  // The stored value is used directly as the combo index, and any value outside the entry list
  // gives -1.
  return index >= 0 && index < static_cast<std::int64_t>(field.entries.size()) ? static_cast<int>(index) : -1;
}

std::string SetUpText(const CtkField& field, const CtkParameters& ctk) {
  // Uses the field's printf format: with "%08X", the value 31 shows as "0000001F".
  return common::text::Format(field.format, field.access.get(ctk));
}

std::string ThresholdKey(int channel) { return common::text::Format("CTK_THRESHOLD[%d]", channel); }

std::string AssignCtkValue(CtkParameters& ctk, std::string_view key, std::string_view value) {
  for (const CtkField& field : kFields) {
    // Named fields are searched before threshold keys, so the first matching field wins.
    if (EqualsIgnoringCase(field.access.key, key)) return Assign(ctk, field, value);
  }
  if (const auto channel = ThresholdChannel(key)) {
    const auto threshold = Number(value, 10);
    // Thresholds from 0 to 255 inclusive fit the uint8_t slot; anything else returns the range
    // message.
    if (!threshold || *threshold > kThresholdLimit) return std::string(texts::kThresholdRange);
    ctk.CTK_THRESHOLD[*channel] = static_cast<std::uint8_t>(*threshold);
    return {};
  }
  return "no CTK parameter '" + std::string(key) + "'";
}

}  // namespace workstation::debugger
