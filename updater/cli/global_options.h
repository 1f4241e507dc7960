#pragma once

#include <string>

namespace updater::cli {

// Options every command understands, before or after the command name.
struct GlobalOptions {
  std::string adapter = "hid";  // hid, sim or tcp:HOST:PORT
  bool json = false;
  int answer_wait_ms = 1000;  // each write and the finish
  int erase_wait_ms = 2000;
};

}  // namespace updater::cli
