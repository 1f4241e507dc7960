#include "common/files/temporary_files.h"
#include "common/terminal/program_main.h"
#include "workstation/cli/orvik_cli.h"

int main(int argc, char** argv) {
  common::files::RemoveTemporaryFilesWhenInterrupted();
  return common::terminal::RunProgram(argc, argv, workstation::cli::Run);
}
