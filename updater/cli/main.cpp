/*
 * Runs the flashgate command line through the shared program entry helper.
 */
#include "common/terminal/program_main.h"
#include "updater/cli/flashgate_cli.h"

int main(int argc, char** argv) { return common::terminal::RunProgram(argc, argv, updater::cli::Run); }
