#include <iostream>

#include "common/files/temporary_files.h"
#include "workstation/cli/orvik_cli.h"

int main(int argc, char** argv) {
  common::files::RemoveTemporaryFilesWhenInterrupted();
  return workstation::cli::Run(argc, argv, std::cout, std::cerr, &std::cin);
}
