#include <iostream>

#include "updater/cli/flashgate_cli.h"

int main(int argc, char** argv) { return updater::cli::Run(argc, argv, std::cout, std::cerr); }
