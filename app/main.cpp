// SPDX-License-Identifier: MIT
// Entry point: the game in a window, headless runs and scripts, and the data tools.
#include "app/command_line.h"

int main(int argc, char** argv) { return pomwickMain(argc, argv); }
