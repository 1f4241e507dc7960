#include <iostream>

#include "common/files/temporary_files.h"
#include "installer/cli/parcelor_cli.h"

int main(int argc, char** argv) {
  common::files::RemoveTemporaryFilesWhenInterrupted();
  return installer::cli::Run(argc, argv, std::cout, std::cerr);
}
