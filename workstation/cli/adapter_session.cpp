/*
 * Opens the transport named by --adapter and hands over a factory that builds a simulated
 * in-process transport for the chosen chip. It then records the chip and language in the session
 * state and builds the link over the transport, state and sink. The link gets an answer wait taken
 * from the option in milliseconds.
 */
#include "workstation/cli/adapter_session.h"

#include "common/hid/transport_choice.h"
#include "sim/in_process.h"

namespace workstation::cli {

std::unique_ptr<AdapterSession> OpenAdapterSession(const GlobalOptions& options, int IC_type, std::string& error) {
  auto session = std::make_unique<AdapterSession>();
  session->transport = common::hid::OpenTransport(
      options.adapter,
      [IC_type] {
        sim::SimOptions simulated;
        simulated.chip = IC_type;
        return sim::MakeInProcessTransport(simulated);
      },
      error);
  // OpenTransport has already written the reason into `error`; no link is built.
  if (!session->transport) return nullptr;
  session->state.IC_type = IC_type;
  session->state.language = options.language;
  link::LinkTimings timings;
  timings.answer_wait = std::chrono::milliseconds(options.answer_wait_ms);
  session->link = std::make_unique<link::AdapterLink>(*session->transport, session->state, session->sink, timings);
  return session;
}

}  // namespace workstation::cli
