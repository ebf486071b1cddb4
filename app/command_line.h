// SPDX-License-Identifier: MIT
#pragma once
// The `pomwick` command: options, sub-commands, and what runs.

int pomwickMain(int argc, char** argv);
