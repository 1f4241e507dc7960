/*
 * Display texts for the MCU01 trim combos, where an entry's index is the field code written to the
 * chip. Each list is built once in a function-local static and returned by reference.
 */
#include "workstation/chippages/families/mcu01_lists.h"

#include "common/text/format.h"

namespace workstation::chippages::mcu01 {
namespace {

// Only the ends of these two lists are known; the values between them are
// generated evenly so that the lists stay monotone and their ends exact.
std::vector<std::string> Evenly(double first, double last, int count, const char* format) {
  // Entry i is first + (last - first) * i / (count - 1), so entries 0 and count - 1 land exactly
  // on the ends. For VoltageDetectList the step is 1.107 / 63, so entry 1 prints as 1.950.
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i)
    texts.push_back(common::text::Format(format, first + (last - first) * i / (count - 1)));
  return texts;
}

}  // namespace

const std::vector<std::string>& BandGapLowPowerList() {
  static const std::vector<std::string> list = {"2.338", "2.418", "2.483", "2.54", "2.595", "2.64", "2.69", "2.747"};
  return list;
}

const std::vector<std::string>& ThresholdList() {
  // Entries 0..7 and 8..15 each descend; the order follows the field code, not the value.
  static const std::vector<std::string> list = {"2.518", "2.48", "2.445", "2.411", "2.38",  "2.35",  "2.321", "2.294",
                                                "2.924", "2.86", "2.8",   "2.745", "2.693", "2.645", "2.6",   "2.558"};
  return list;
}

const std::vector<std::string>& CurrentRefList() {
  static const std::vector<std::string> list = {"122.7", "118.2", "113.9", "110",   "106.2", "102.8", "99.5",  "96.5",
                                                "178.5", "168.9", "160.4", "152.6", "145.5", "139.1", "133.2", "127.5"};
  return list;
}

const std::vector<std::string>& LdoDriveList() {
  static const std::vector<std::string> list = {"4uA", "3uA", "2uA", "1uA"};
  return list;
}

const std::vector<std::string>& Osc32kList() {
  static const std::vector<std::string> list = {"8.279", "10.67", "12.83", "15.25", "16.87", "19.3",  "21.5",  "23.95",
                                                "25.6",  "28.06", "30.29", "32.76", "34.42", "36.91", "39.16", "41.66",
                                                "43.33", "45.84", "48.11", "50.63", "52.31", "54.84", "57.12", "59.66",
                                                "61.35", "63.9",  "66.19", "68.74", "70.45", "73.01", "75.31", "77.88"};
  return list;
}

const std::vector<std::string>& Osc1mList() {
  // One entry for each value of the whole CFG5 byte that OSC1M takes.
  static const std::vector<std::string> list = Evenly(0.994952, 0.999488, 256, "%.6f");
  return list;
}

const std::vector<std::string>& VoltageDetectList() {
  // Sixty-four entries, shared by VD_H and VD_L.
  static const std::vector<std::string> list = Evenly(1.932, 3.039, 64, "%.3f");
  return list;
}

}  // namespace workstation::chippages::mcu01
