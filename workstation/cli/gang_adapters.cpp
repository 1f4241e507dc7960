/*
 * Builds the gang's adapter list from the --adapters text. The word "all" lists every adapter
 * found on one shared transport. Otherwise the text is a comma list, where tcp entries each open
 * their own transport and any other entry is a device path wrapped over the shared transport,
 * which is opened only on first need. On failure the error is set and the list returned is empty.
 */
#include "workstation/cli/gang_adapters.h"

#include <set>

#include "common/hid/single_device_transport.h"
#include "common/hid/tcp/tcp_address.h"
#include "common/hid/transport_choice.h"
#include "sim/in_process.h"
#include "workstation/link/adapter_discovery.h"

namespace workstation::cli {
namespace {

// Empty entries are dropped, so "a,,b," gives {"a", "b"}.
std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> entries;
  while (!list.empty()) {
    const auto comma = list.find(',');
    const std::string_view entry = list.substr(0, comma);
    if (!entry.empty()) entries.emplace_back(entry);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return entries;
}

}  // namespace

std::vector<GangAdapter> FindGangAdapters(std::string_view adapter_option, std::string_view list,
                                          const sim::SimOptions& simulated, std::string& error) {
  // Opened only when something needs it: a list of tcp addresses alone touches no USB device.
  std::shared_ptr<common::hid::Transport> shared;
  // Opens the shared transport on first use and returns null when opening fails; each caller then
  // returns an empty list, with the error left set by OpenTransport.
  const auto shared_transport = [&]() -> common::hid::Transport* {
    if (!shared) {
      shared = common::hid::OpenTransport(
          adapter_option, [&](int count) { return sim::MakeInProcessTransport(simulated, count); }, error);
    }
    return shared.get();
  };
  const auto alone = [&](const std::string& path) -> std::unique_ptr<common::hid::Transport> {
    // Each device wrapper holds a share of the same transport, limited to its own path.
    return std::make_unique<common::hid::SingleDeviceTransport>(shared, path);
  };

  std::vector<GangAdapter> adapters;
  if (list == "all") {
    if (!shared_transport()) return {};
    for (const link::FoundDevice& device : link::FindAdapters(*shared)) {
      // Found devices of any kind other than kAdapter are left out.
      if (device.kind == link::DeviceKind::kAdapter) adapters.push_back({device.path, alone(device.path)});
    }
    return adapters;
  }
  std::set<std::string> named;
  for (const std::string& entry : SplitList(list)) {
    // Duplicates are found by exact text, so two spellings of one device are not caught.
    if (!named.insert(entry).second) {
      error = "--adapters names " + entry + " twice";
      return {};
    }
    if (entry.starts_with(common::hid::kTcpPathPrefix)) {
      auto transport = common::hid::OpenTransport(entry, {}, error);
      if (!transport) return {};
      adapters.push_back({entry, std::move(transport)});
    } else {
      if (!shared_transport()) return {};
      adapters.push_back({entry, alone(entry)});
    }
  }
  // A list made only of commas, or an empty one, leaves no adapters and gets this error.
  if (adapters.empty()) error = "--adapters: give all, or a comma-separated list of adapters";
  return adapters;
}

}  // namespace workstation::cli
