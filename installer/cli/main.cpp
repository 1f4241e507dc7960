#include <iostream>

#include "installer/cli/parcelor_cli.h"

int main(int argc, char** argv) { return installer::cli::Run(argc, argv, std::cout, std::cerr); }
