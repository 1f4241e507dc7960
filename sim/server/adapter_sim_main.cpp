// adapter-sim: the simulated adapter (or its bootloader) served over TCP, for
// tests, demos and benchmarks that run without hardware.

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/hid/tcp/tcp_address.h"
#include "common/hid/tcp/tcp_report_server.h"
#include "sim/server/stop_request.h"
#include "sim/sim_options.h"
#include "sim/simulated_adapter.h"

namespace {

// Exit status is 0 on success or help, 1 when an address cannot be bound, and 2 on bad arguments.
enum ExitCode : int {
  kSuccess = 0,
  kCannotListen = 1,
  kBadUsage = 2,
};

// Only this machine reaches a simulator unless it is told to serve others.
const common::hid::TcpAddress kDefaultListen{"127.0.0.1", 5750};

// The option callbacks fill this while app.parse runs; main reads it afterwards.
struct Arguments {
  common::hid::TcpAddress listen = kDefaultListen;
  sim::SimOptions options;
  int count = 1;
  std::map<int, sim::Faults> faults_of;  // by adapter, in place of --faults
};

// "K:LIST": the faults of adapter K.
std::pair<int, sim::Faults> ParseFaultsOf(const std::string& text) {
  const auto colon = text.find(':');
  // adapter stays -1 when there is no colon, when the text before it is not a whole number, or
  // when it is negative, so all three give the same usage error.
  int adapter = -1;
  if (colon != std::string::npos) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + colon, adapter);
    if (status != std::errc() || end != text.data() + colon) adapter = -1;
  }
  if (adapter < 0) throw CLI::ValidationError("--faults-of", "expected K:LIST, not '" + text + "'");
  std::string error;
  // The text after the colon is parsed as for --faults, so "2:" gives adapter 2 no faults.
  const auto faults = sim::ParseFaults(std::string_view(text).substr(colon + 1), error);
  if (!faults) throw CLI::ValidationError("--faults-of", error);
  return {adapter, *faults};
}

void AddOptions(CLI::App& app, Arguments& arguments) {
  sim::SimOptions& options = arguments.options;
  // Parsing HOST:PORT inside the callback turns a bad address into a CLI usage error; default_str
  // only sets the text shown in help.
  app.add_option_function<std::string>(
         "--listen",
         [&arguments](const std::string& text) {
           std::string error;
           const auto address = common::hid::ParseHostPort(text, error);
           if (!address) throw CLI::ValidationError("--listen", error);
           arguments.listen = *address;
         },
         "Address to serve on, HOST:PORT ([::1]:PORT for IPv6; 0.0.0.0:PORT serves every interface); port 0 "
         "picks a free one")
      ->default_str(common::hid::FormatHostPort(kDefaultListen));
  app.add_option("--mode", options.mode, "What the device runs: adapter (its firmware, the default) or bootloader")
      ->transform(CLI::CheckedTransformer(std::map<std::string, sim::SimOptions::Mode>{
          {"adapter", sim::SimOptions::Mode::kAdapter}, {"bootloader", sim::SimOptions::Mode::kBootloader}}));
  app.add_option("--chip", options.chip, "IC_type (0-13) of the target chip behind the adapter")
      ->check(CLI::Range(0, 13))
      ->capture_default_str();
  app.add_option("--channels", options.channels, "Touch channels the target reports")
      ->check(CLI::Range(1, 255))
      ->capture_default_str();
  app.add_option("--frame-interval-us", options.frame_interval_us, "Time between two streamed touch frames")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option_function<std::string>(
      "--faults",
      [&options](const std::string& list) {
        std::string error;
        const auto faults = sim::ParseFaults(list, error);
        if (!faults) throw CLI::ValidationError("--faults", error);
        options.faults = *faults;
      },
      "Faults to inject, comma-separated: drop:K, delay:US, refuse-flash, corrupt-read:ADDR, power-fail, "
      "prog-fail, bad-config, bad-version, disconnect:K, bad-parity");
  app.add_option("--count", arguments.count,
                 "Adapters to serve, each with a chip of its own: on consecutive ports from --listen's, or each on "
                 "a free port when that is 0")
      ->check(CLI::Range(1, 64))
      ->capture_default_str();
  // Repeating K replaces its earlier list. K is checked against --count only after parsing, since
  // --count may come later on the command line.
  app.add_option_function<std::vector<std::string>>(
      "--faults-of",
      [&arguments](const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
          auto [adapter, faults] = ParseFaultsOf(text);
          arguments.faults_of.insert_or_assign(adapter, faults);
        }
      },
      "K:LIST: the faults of adapter K (from 0) instead of --faults; repeatable");
  // Registers a repeatable CH=VALUE option. name is captured by value because the callback
  // outlives this call, and values by reference, so the callback writes into
  // arguments.options.touch.
  const auto per_channel = [&app](const std::string& name, int max, std::array<int, sim::TouchShape::kChannels>& values,
                                  const std::string& help) {
    app.add_option_function<std::vector<std::string>>(
        name,
        [name, max, &values](const std::vector<std::string>& texts) {
          for (const std::string& text : texts) {
            std::string error;
            if (!sim::ParseChannelValue(text, max, values, error)) throw CLI::ValidationError(name, error);
          }
        },
        help);
  };
  per_channel("--touch-noise", sim::TouchShape::kMaxNoise, options.touch.noise,
              "CH=AMP: the raw values of channel CH (0-31, or all) stray up to AMP counts (0-500) either side of its "
              "baseline, every whole count as likely (default 3); repeatable");
  per_channel("--touch-depth", sim::TouchShape::kMaxDepth, options.touch.depth,
              "CH=D: a touch moves the raw value of channel CH (0-31, or all) by D counts (0-1500; default 300); "
              "repeatable. The true SNR of a channel is D / (2 AMP)");
  app.add_option("--latency-us", options.latency.fixed_us, "Fixed delay before every answer")->capture_default_str();
  app.add_option("--usb-frame-us", options.latency.usb_frame_us,
                 "Answers leave on the next multiple of this period (1000 is full-speed USB); 0 sends at once")
      ->capture_default_str();
}

// One simulated adapter and the server that serves it; the server refers to the adapter.
struct Served {
  // Members are built in declaration order, so the adapter exists before the server that is given
  // it.
  explicit Served(const sim::SimOptions& options) : adapter(options) {}
  sim::SimulatedAdapter adapter;
  common::hid::TcpReportServer server{adapter};
};

std::string_view ModeName(sim::SimOptions::Mode mode) {
  return mode == sim::SimOptions::Mode::kBootloader ? "bootloader" : "adapter";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Serves a simulated adapter over TCP; connect to it with --adapter tcp:HOST:PORT", "adapter-sim"};
  Arguments arguments;
  AddOptions(app, arguments);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // app.exit prints the error or the help; a zero result, as for --help, maps to success.
    return app.exit(error) == 0 ? kSuccess : kBadUsage;
  }

  // With port 0 each server picks a free port, so no range applies; port 65530 with count 8 would
  // need 65537 and is refused.
  if (arguments.listen.port != 0 && arguments.listen.port + arguments.count - 1 > 0xFFFF) {
    std::cerr << "adapter-sim: " << arguments.count << " ports from " << arguments.listen.port << " run past 65535\n";
    return kBadUsage;
  }
  // Fault keys are checked here because --count is known only after parsing.
  for (const auto& [adapter, faults] : arguments.faults_of) {
    if (adapter >= arguments.count) {
      std::cerr << "adapter-sim: --faults-of " << adapter << ": there are adapters 0 to " << arguments.count - 1
                << '\n';
      return kBadUsage;
    }
  }

  sim::StopRequest stop_request;  // before the servers and the adapters start their threads
  std::vector<std::unique_ptr<Served>> served;
  for (int i = 0; i < arguments.count; ++i) {
    // Each adapter copies the shared options; its own --faults-of entry then replaces the faults
    // as a whole rather than adding to --faults.
    sim::SimOptions options = arguments.options;
    if (const auto own = arguments.faults_of.find(i); own != arguments.faults_of.end()) options.faults = own->second;
    common::hid::TcpAddress address = arguments.listen;
    // The range check above keeps this cast from wrapping.
    if (address.port != 0) address.port = static_cast<std::uint16_t>(address.port + i);
    // unique_ptr keeps each Served at a fixed address while the vector grows, which the server's
    // reference to its adapter depends on.
    served.push_back(std::make_unique<Served>(options));
    std::string error;
    // The first address that cannot be bound ends the program with kCannotListen, and later
    // adapters are not created.
    if (!served.back()->server.Listen(address, error)) {
      std::cerr << "adapter-sim: " << error << '\n';
      return kCannotListen;
    }
    // port() gives the port actually bound, so a requested port 0 prints the one chosen.
    const common::hid::TcpAddress bound{address.host, served.back()->server.port()};
    // std::endl flushes, so a process reading the output sees each address as soon as it is bound.
    std::cout << "listening on " << common::hid::FormatHostPort(bound) << " (" << ModeName(options.mode) << ", IC_type "
              << options.chip << "); stop with Ctrl-C" << std::endl;
  }

  // Once Wait returns, Stop is called on each server in the order they were created.
  stop_request.Wait();
  for (auto& one : served) one->server.Stop();
  return kSuccess;
}
