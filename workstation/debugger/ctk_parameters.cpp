/*
 * Packs the CTK settings into the parameter bytes of command 0xB6 and writes them to the profile.
 * CtkCommandParameters starts from a zeroed array and places the chip type, one threshold byte per
 * channel from OUT[3], the one-byte settings listed in kSingleBytes, a run of 0xFF filler, a
 * two-byte baseline and a four-byte channel mask, both high byte first. SaveCtkParameters writes
 * every CtkField and then the first kSavedThresholds thresholds inside one profile update.
 */
#include "workstation/debugger/ctk_parameters.h"

#include "common/text/format.h"
#include "workstation/debugger/ctk_fields.h"

namespace workstation::debugger {
namespace {

// Every position in this file is an OUT index; the array element is the index minus 2, so OUT[35]
// lands in element 33.
constexpr std::size_t kFirstByte = 2;  // OUT[2] is element 0

// Bytes of the 0xB6 report that hold one setting each.
struct SingleByte {
  std::size_t at;
  // A pointer to member lets one loop in CtkCommandParameters copy each of these settings.
  std::uint8_t CtkParameters::*field;
};
constexpr SingleByte kSingleBytes[] = {
    {35, &CtkParameters::CTK_RESO}, {36, &CtkParameters::CTK_RV},     {37, &CtkParameters::CTK_Rb},
    {38, &CtkParameters::CTK_DS},   {39, &CtkParameters::CTK_PRS},    {40, &CtkParameters::CTK_Adaptive_EN},
    {47, &CtkParameters::CTK_DMS},  {48, &CtkParameters::Debug_Work}, {53, &CtkParameters::ADC_OPEN},
    {54, &CtkParameters::CTK_ADC},  {60, &CtkParameters::Chip_type},
};
constexpr std::size_t kTypeAt = 2;
constexpr std::size_t kThresholdsAt = 3;
constexpr std::size_t kFillerAt = 41;  // 41..44
constexpr std::size_t kFillerBytes = 4;
constexpr std::uint8_t kFiller = 0xFF;
constexpr std::size_t kBaselineAt = 45;  // 45..46, high byte first
constexpr std::size_t kMaskAt = 49;      // 49..52, big-endian

// Only the low byte of `value` is kept: 0x1234 stores 0x34.
void Put(CtkCommandBytes& out, std::size_t at, std::uint32_t value) {
  out[at - kFirstByte] = static_cast<std::uint8_t>(value);
}

// Byte i takes `value` shifted right by 8 × (bytes − 1 − i). For a baseline of 0x1234 over 2
// bytes, OUT[45] gets 0x12 and OUT[46] gets 0x34. Any bits above the requested width are dropped.
void PutBigEndian(CtkCommandBytes& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) Put(out, at + static_cast<std::size_t>(i), value >> (8 * (bytes - 1 - i)));
}

}  // namespace

CtkCommandBytes CtkCommandParameters(const CtkParameters& ctk, int IC_type) {
  CtkCommandBytes out{};  // OUT[55..59] stay 0
  Put(out, kTypeAt, static_cast<std::uint32_t>(IC_type));
  for (std::size_t channel = 0; channel < ctk.CTK_THRESHOLD.size(); ++channel) {
    Put(out, kThresholdsAt + channel, ctk.CTK_THRESHOLD[channel]);
  }
  for (const SingleByte& byte : kSingleBytes) Put(out, byte.at, ctk.*byte.field);
  for (std::size_t i = 0; i < kFillerBytes; ++i) Put(out, kFillerAt + i, kFiller);
  PutBigEndian(out, kBaselineAt, static_cast<std::uint32_t>(ctk.Set_Baseline), 2);
  PutBigEndian(out, kMaskAt, ctk.Set_SNopen, 4);
  return out;
}

std::string SaveCtkParameters(common::ini::PrivateProfile& parameters, const CtkParameters& ctk) {
  // All SetInt calls run inside the one Update callback; the string Update returns is the result
  // of the whole write.
  return parameters.Update([&](common::ini::ProfileDocument& document) {
    for (const CtkField& field : CtkFields()) {
      document.SetInt(kCtkSection, field.access.key, static_cast<std::int32_t>(field.access.get(ctk)));
    }
    // Every threshold is sent, but only channels 0..26 are written to the profile.
    for (int channel = 0; channel < kSavedThresholds; ++channel) {
      document.SetInt(kCtkSection, ThresholdKey(channel), ctk.CTK_THRESHOLD[static_cast<std::size_t>(channel)]);
    }
  });
}

}  // namespace workstation::debugger
