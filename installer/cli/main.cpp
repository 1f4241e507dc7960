/*
 * Arranges for temporary files to be removed if the program is interrupted, then runs the parcelor
 * command line through the common program entry.
 */
#include "common/files/temporary_files.h"
#include "common/terminal/program_main.h"
#include "installer/cli/parcelor_cli.h"

int main(int argc, char** argv) {
  common::files::RemoveTemporaryFilesWhenInterrupted();
  return common::terminal::RunProgram(argc, argv, installer::cli::Run);
}
