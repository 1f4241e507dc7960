#include "common/hid/transport_choice.h"

#include "common/hid/hidapi/hidapi_transport.h"
#include "common/hid/tcp/tcp_address.h"
#include "common/hid/tcp/tcp_transport.h"

namespace common::hid {

std::unique_ptr<Transport> OpenTransport(std::string_view choice,
                                         const std::function<std::unique_ptr<Transport>()>& make_simulated,
                                         std::string& error) {
  if (choice == "hid") return std::make_unique<HidapiTransport>();
  if (choice == "sim") return make_simulated();
  if (choice.starts_with(kTcpPathPrefix)) {
    const auto address = ParseTcpPath(choice, error);
    return address ? std::make_unique<TcpTransport>(*address) : nullptr;
  }
  error = "unknown adapter '" + std::string(choice) + "' (hid, sim or tcp:HOST:PORT)";
  return nullptr;
}

}  // namespace common::hid
