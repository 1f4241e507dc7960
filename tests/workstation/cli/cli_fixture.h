#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "workstation/cli/orvik_cli.h"

namespace workstation::cli {

struct CliResult {
  int code;
  std::string out;
  std::string err;
};

// Runs orvik-cli in process, with its settings in a fresh folder.
class CliTest : public ::testing::Test {
 protected:
  CliResult Cli(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"orvik-cli"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = workstation::cli::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
  }
  CliResult Cli(std::initializer_list<std::string> arguments) { return Cli(std::vector<std::string>(arguments)); }

  test_support::TempDir dir_;
  // Keeps the tests away from whatever Parameters.ini lies beside the test binary.
  test_support::ScopedEnvironment home_{"ORVIK_HOME", dir_.Utf8()};
};

}  // namespace workstation::cli
