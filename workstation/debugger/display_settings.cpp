/*
 * Reads and saves the page's Y limits, supply and data kind through one field table, so reading
 * and saving use the same keys in the same order. A second table pairs each graph's lower and
 * upper limit members with its refusal message. It is indexed by GraphKind's value and serves
 * LimitsOf, SetLimits and YLimitRefusal.
 */
#include "workstation/debugger/display_settings.h"

#include "workstation/debugger/debug_texts.h"
#include "workstation/debugger/int_field.h"

namespace workstation::debugger {
namespace {

// In the order "保存设置" writes them.
constexpr IntField<DisplaySettings> kKeys[] = {
    Field<&DisplaySettings::baseline_min>("m_blmin"), Field<&DisplaySettings::baseline_max>("m_blmax"),
    Field<&DisplaySettings::rawdata_min>("m_rdmin"),  Field<&DisplaySettings::rawdata_max>("m_rdmax"),
    Field<&DisplaySettings::differ_min>("m_dmin"),    Field<&DisplaySettings::differ_max>("m_dmax"),
    Field<&DisplaySettings::supply>("m_vcc"),         Field<&DisplaySettings::data_kind>("m_data_type"),
};

struct GraphLimits {
  std::int32_t DisplaySettings::*min;
  std::int32_t DisplaySettings::*max;
  std::string_view refusal;
};
// By GraphKind.
constexpr GraphLimits kLimits[] = {
    {&DisplaySettings::baseline_min, &DisplaySettings::baseline_max, texts::kBaselineLimits},
    {&DisplaySettings::rawdata_min, &DisplaySettings::rawdata_max, texts::kRawdataLimits},
    {&DisplaySettings::differ_min, &DisplaySettings::differ_max, texts::kDifferLimits},
};

// Relies on kLimits listing the graphs in GraphKind's order.
const GraphLimits& LimitsFor(GraphKind graph) { return kLimits[static_cast<int>(graph)]; }

}  // namespace

DisplaySettings ReadDisplaySettings(const common::ini::PrivateProfile& parameters) {
  DisplaySettings settings;
  for (const auto& field : kKeys) {
    // The default passed is the member's current value, so a missing key keeps it. set cuts the
    // value to the member's width, so an m_data_type of 258 becomes 2, the differ kind.
    field.set(settings, parameters.ReadInt(kDisplaySection, field.key, static_cast<std::int32_t>(field.get(settings))));
  }
  return settings;
}

std::string SaveDisplaySettings(common::ini::PrivateProfile& parameters, const DisplaySettings& settings) {
  // Every key is set within one Update call, whose returned text is the write's error.
  return parameters.Update([&](common::ini::ProfileDocument& document) {
    for (const auto& field : kKeys) {
      document.SetInt(kDisplaySection, field.key, static_cast<std::int32_t>(field.get(settings)));
    }
  });
}

YLimits LimitsOf(const DisplaySettings& settings, GraphKind graph) {
  const GraphLimits& limits = LimitsFor(graph);
  return {settings.*limits.min, settings.*limits.max};
}

void SetLimits(DisplaySettings& settings, GraphKind graph, YLimits limits) {
  const GraphLimits& fields = LimitsFor(graph);
  settings.*fields.min = limits.min;
  settings.*fields.max = limits.max;
}

std::optional<std::string_view> YLimitRefusal(const DisplaySettings& settings) {
  for (const GraphLimits& limits : kLimits) {
    // Equal limits are refused too, for example a minimum and maximum both of 8192; only the first
    // failing graph's message is returned.
    if (settings.*limits.min >= settings.*limits.max) return limits.refusal;
  }
  return std::nullopt;
}

}  // namespace workstation::debugger
