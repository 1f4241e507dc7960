// adapter-sim: the simulated adapter (or its bootloader) served over TCP, for
// tests, demos and benchmarks that run without hardware.

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>
#include <string>

#include "common/hid/tcp/tcp_address.h"
#include "common/hid/tcp/tcp_report_server.h"
#include "sim/server/stop_request.h"
#include "sim/sim_options.h"
#include "sim/simulated_adapter.h"

namespace {

enum ExitCode : int {
  kSuccess = 0,
  kCannotListen = 1,
  kBadUsage = 2,
};

// Only this machine reaches a simulator unless it is told to serve others.
const common::hid::TcpAddress kDefaultListen{"127.0.0.1", 5750};

struct Arguments {
  common::hid::TcpAddress listen = kDefaultListen;
  sim::SimOptions options;
};

void AddOptions(CLI::App& app, Arguments& arguments) {
  sim::SimOptions& options = arguments.options;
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
  app.add_option("--latency-us", options.latency.fixed_us, "Fixed delay before every answer")->capture_default_str();
  app.add_option("--usb-frame-us", options.latency.usb_frame_us,
                 "Answers leave on the next multiple of this period (1000 is full-speed USB); 0 sends at once")
      ->capture_default_str();
}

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
    return app.exit(error) == 0 ? kSuccess : kBadUsage;
  }

  sim::StopRequest stop_request;  // before the server and the adapter start their threads
  sim::SimulatedAdapter adapter(arguments.options);
  common::hid::TcpReportServer server(adapter);
  std::string error;
  if (!server.Listen(arguments.listen, error)) {
    std::cerr << "adapter-sim: " << error << '\n';
    return kCannotListen;
  }
  const common::hid::TcpAddress bound{arguments.listen.host, server.port()};
  std::cout << "listening on " << common::hid::FormatHostPort(bound) << " (" << ModeName(arguments.options.mode)
            << ", IC_type " << arguments.options.chip << "); stop with Ctrl-C" << std::endl;

  stop_request.Wait();
  server.Stop();
  return kSuccess;
}
