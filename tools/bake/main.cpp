// SPDX-License-Identifier: MIT
#include "tools/bake/bake.h"

// Hands the command line to runCommandLine and exits with its result.
int main(int argc, char** argv) { return pw::bake::runCommandLine(argc, argv); }
