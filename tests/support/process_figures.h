#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace test_support {

// What a long run or a hostile peer must not make grow: the process's
// resident memory, open file descriptors and threads, as Linux's /proc
// shows them. Windows has no /proc (under Wine the one there is Wine's own
// process, whose descriptors come and go): there every figure reads 0, and
// a comparison of them shows nothing.
struct ProcessFigures {
  std::uint64_t resident_kib = 0;
  int descriptors = 0;
  int threads = 0;
};

namespace detail {

// A "Name:   value" line of /proc/self/status, as a number.
inline std::uint64_t StatusValue(const std::string& name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name + ":", 0) != 0) continue;
    std::istringstream fields(line.substr(name.size() + 1));
    std::uint64_t value = 0;
    fields >> value;
    return value;
  }
  return 0;
}

}  // namespace detail

inline ProcessFigures MeasureProcess() {
  ProcessFigures figures;
#ifndef _WIN32
  figures.resident_kib = detail::StatusValue("VmRSS");
  figures.threads = static_cast<int>(detail::StatusValue("Threads"));
  std::error_code ignored;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ignored);
       it != std::filesystem::directory_iterator(); it.increment(ignored)) {
    ++figures.descriptors;
  }
  --figures.descriptors;  // the listing's own
#endif
  return figures;
}

// Descriptors and threads, which a finished session or connection must give back.
struct Footprint {
  int descriptors = 0;
  int threads = 0;
  friend bool operator==(const Footprint&, const Footprint&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Footprint& footprint) {
    return out << footprint.descriptors << " fds, " << footprint.threads << " threads";
  }
};

inline Footprint MeasureFootprint() {
  const ProcessFigures figures = MeasureProcess();
  return {figures.descriptors, figures.threads};
}

inline std::string Describe(const ProcessFigures& figures) {
  std::ostringstream text;
  text << "RSS " << figures.resident_kib << " KiB, " << figures.descriptors << " fds, " << figures.threads
       << " threads";
  return text.str();
}

}  // namespace test_support
