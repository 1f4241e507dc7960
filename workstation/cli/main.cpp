#include <iostream>

#include "workstation/cli/orvik_cli.h"

int main(int argc, char** argv) { return workstation::cli::Run(argc, argv, std::cout, std::cerr); }
