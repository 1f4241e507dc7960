/*
 * Implements the connect subcommand, which resolves the chip, opens an adapter session, asks the
 * link to discover the adapter and then reads events from the session's sink until a link status
 * settles the outcome. The exchange runs in a fixed order: Discover is sent first, ST_DEVICE_FOUND
 * triggers SendGetVersion, and ST_VERSION_OK or ST_VERSION_BAD ends it. The collected messages are
 * printed as plain lines or as one JSON object, and the Outcome code becomes the exit code.
 */
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "workstation/cli/adapter_session.h"
#include "workstation/cli/chip_option.h"
#include "workstation/cli/command.h"
#include "workstation/cli/orvik_cli.h"
#include "workstation/operations/connection_texts.h"

namespace orvik::cli {
namespace {

using namespace protocol;

// How long the command line waits for an answer before it gives up.
constexpr std::chrono::milliseconds kAnswerWait{1000};

// The code starts as kNoAdapter, so the time-out and no-device paths return it without setting it;
// only a version answer changes it.
struct Outcome {
  int code = kNoAdapter;
  std::vector<std::string> messages;
};

// Finds the adapter and checks its firmware version, as the programming page
// does after every discovery.
Outcome Connect(AdapterSession& session, common::text::Language language) {
  Outcome outcome;
  const auto say = [&](const common::text::TextPair& text, const std::string& tail = {}) {
    outcome.messages.push_back(std::string(text.Pick(language)) + tail);
  };
  session.link->Discover();
  // Each call to Next waits a fresh kAnswerWait, and events that are not a LinkStatus are skipped,
  // so the loop ends only on silence or on a deciding status.
  for (;;) {
    const auto event = session.sink.Next(kAnswerWait);
    if (!event) {
      say(texts::kTimeout);
      return outcome;
    }
    const auto* status = std::get_if<LinkStatus>(&event->what);
    if (status == nullptr) continue;
    switch (status->code) {
      case ST_NO_DEVICE:
        say(texts::kNoDevice);
        return outcome;
      case ST_DEVICE_FOUND:
        say(texts::kDeviceFound);
        session.link->SendGetVersion();
        break;
      case ST_VERSION_OK:
      case ST_VERSION_BAD: {
        const bool ok = status->code == ST_VERSION_OK;
        say(ok ? texts::kVersionOk : texts::kVersionBad);
        say(texts::kVersionLine, session.link->version_text());
        // A good version gives kSuccess and a bad one kRefused, after both the verdict and the
        // version line are recorded.
        outcome.code = ok ? kSuccess : kRefused;
        return outcome;
      }
      default:
        break;
    }
  }
}

int RunConnect(const CommandContext& context) {
  std::string error;
  const auto IC_type = ResolveChip(context.options, error);
  // A session is opened only when a chip was resolved; either failure reaches the same print of
  // error and ends with kBadInput.
  const auto session = IC_type ? OpenAdapterSession(context.options, *IC_type, error) : nullptr;
  if (!session) {
    context.err << error << '\n';
    return kBadInput;
  }
  const Outcome outcome = Connect(*session, context.options.language);
  if (context.options.json) {
    // The device field is an empty string when the link is not open, as after ST_NO_DEVICE or a
    // time-out.
    const nlohmann::json report{{"adapter", context.options.adapter},
                                {"device", session->link->is_open() ? session->link->device_path() : ""},
                                {"version", session->link->version_text()},
                                {"connected", outcome.code == kSuccess},
                                {"messages", outcome.messages}};
    context.out << report.dump() << '\n';
  } else {
    // In text mode the messages go to stdout only on success and to stderr otherwise.
    for (const auto& line : outcome.messages) (outcome.code == kSuccess ? context.out : context.err) << line << '\n';
  }
  return outcome.code;
}

}  // namespace

void AddConnectCommand(CLI::App& app, Commands& commands) {
  commands.push_back({app.add_subcommand("connect", "Find the adapter and check its firmware version"), RunConnect});
}

}  // namespace orvik::cli
