#include <iostream>

#include "common/files/temporary_files.h"
#include "common/terminal/program_main.h"
#include "workstation/cli/orvik_cli.h"

int main(int argc, char** argv) {
  common::files::RemoveTemporaryFilesWhenInterrupted();
  // std::cin carries the production line's Enter and q between rounds.
  return common::terminal::RunProgram(
      argc, argv, [](int count, const char* const* arguments, std::ostream& out, std::ostream& err) {
        return workstation::cli::Run(count, arguments, out, err, &std::cin);
      });
}
