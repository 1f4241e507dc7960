#include "workstation/debugger/display_settings.h"

#include "workstation/debugger/debug_texts.h"
#include "workstation/debugger/int_field.h"

namespace orvik::debugger {
namespace {

// In the order "保存设置" writes them.
constexpr IntField<BebugParameters> kKeys[] = {
    Field<&BebugParameters::m_blmin>("m_blmin"), Field<&BebugParameters::m_blmax>("m_blmax"),
    Field<&BebugParameters::m_rdmin>("m_rdmin"), Field<&BebugParameters::m_rdmax>("m_rdmax"),
    Field<&BebugParameters::m_dmin>("m_dmin"),   Field<&BebugParameters::m_dmax>("m_dmax"),
    Field<&BebugParameters::m_vcc>("m_vcc"),     Field<&BebugParameters::m_data_type>("m_data_type"),
};

struct GraphLimits {
  std::int32_t BebugParameters::*min;
  std::int32_t BebugParameters::*max;
  std::string_view refusal;
};
// By GraphKind.
constexpr GraphLimits kLimits[] = {
    {&BebugParameters::m_blmin, &BebugParameters::m_blmax, texts::kBaselineLimits},
    {&BebugParameters::m_rdmin, &BebugParameters::m_rdmax, texts::kRawdataLimits},
    {&BebugParameters::m_dmin, &BebugParameters::m_dmax, texts::kDifferLimits},
};

const GraphLimits& LimitsFor(GraphKind graph) { return kLimits[static_cast<int>(graph)]; }

}  // namespace

BebugParameters ReadBebugParameters(const common::ini::PrivateProfile& parameters) {
  BebugParameters settings;
  for (const auto& field : kKeys) {
    field.set(settings, parameters.ReadInt(kDisplaySection, field.key, static_cast<std::int32_t>(field.get(settings))));
  }
  return settings;
}

std::string SaveBebugParameters(common::ini::PrivateProfile& parameters, const BebugParameters& settings) {
  return parameters.Update([&](common::ini::ProfileDocument& document) {
    for (const auto& field : kKeys) {
      document.SetInt(kDisplaySection, field.key, static_cast<std::int32_t>(field.get(settings)));
    }
  });
}

YLimits LimitsOf(const BebugParameters& settings, GraphKind graph) {
  const GraphLimits& limits = LimitsFor(graph);
  return {settings.*limits.min, settings.*limits.max};
}

void SetLimits(BebugParameters& settings, GraphKind graph, YLimits limits) {
  const GraphLimits& fields = LimitsFor(graph);
  settings.*fields.min = limits.min;
  settings.*fields.max = limits.max;
}

std::optional<std::string_view> YLimitRefusal(const BebugParameters& settings) {
  for (const GraphLimits& limits : kLimits) {
    if (settings.*limits.min >= settings.*limits.max) return limits.refusal;
  }
  return std::nullopt;
}

}  // namespace orvik::debugger
