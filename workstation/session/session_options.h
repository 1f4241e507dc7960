#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/text/language.h"
#include "sim/sim_options.h"
#include "workstation/debugger/debug_session.h"
#include "workstation/link/link_timings.h"

namespace workstation::session {

// What a workstation session is opened with: the front end's choices, and
// the time limits tests shorten.
struct SessionOptions {
  std::string adapter = "hid";       // hid, sim or tcp:HOST:PORT
  std::filesystem::path parameters;  // Parameters.ini
  std::optional<int> chip;           // IC_type; else the chip the workstation last closed with
  common::text::Language language = common::text::Language::kChinese;
  link::LinkTimings link_timings;
  debugger::DebugOptions debug;
  sim::SimOptions simulator;  // with `sim`: the simulated adapter; its target is the session's chip
  // Where one-click writes are logged: nullopt for the Parameters.ini setting, an empty path for nowhere.
  std::optional<std::filesystem::path> production_log;
};

}  // namespace workstation::session
