#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/hid/report.h"
#include "common/wire/adapter_wire.h"
#include "workstation/link/byte_difference.h"
#include "workstation/link/link_status_codes.h"

namespace workstation::link {

// A touch frame as the debug page receives it: 4·n data bytes (n raw values,
// then n baselines, big-endian 16-bit, channel 0 first) and the key flags.
struct TouchFrame {
  std::array<std::uint8_t, 4 * common::wire::kMaxChannels> data{};
  int channels = 0;
  std::uint32_t key_flags = 0;  // bit i: channel i touched; kept from the last frame that carried flags

  friend bool operator==(const TouchFrame&, const TouchFrame&) = default;
};

// A status for the programming page, with its own copy of the answer that
// raised it.
struct LinkStatus {
  LinkStatusCode code;
  common::hid::Report answer{};
  std::optional<ByteDifference> difference{};  // ST_READ_CHECK_ERR: where the read-back first differed
};

// A status for the debug page; DS_FRAME_OK carries the frame it announces,
// so later frames cannot change it while the page decodes it.
struct DebugStatus {
  DebugStatusCode code;
  common::hid::Report answer{};
  std::optional<TouchFrame> frame;
};

// How the link reaches the pages. The window posts these to its UI thread;
// the command line queues them for its main thread; tests record them.
class LinkEventSink {
 public:
  virtual ~LinkEventSink() = default;
  virtual void PostLinkStatus(const LinkStatus& status) = 0;
  // Returns only when the programming page has handled the status: the
  // transfer threads' start notices, during which the page sets the
  // transfer's total and buffers.
  virtual void SendLinkStatus(const LinkStatus& status) = 0;
  virtual void PostDebugStatus(const DebugStatus& status) = 0;
  virtual void ShowMessageBox(const std::string& text) = 0;
};

}  // namespace workstation::link
