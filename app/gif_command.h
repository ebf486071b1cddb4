// SPDX-License-Identifier: MIT
#pragma once
// `pomwick gif encode ...`: the GIF recorder's encoder run on frames from files, for looking at
// the encoder's output and for its benchmark.

#include <ostream>
#include <string>
#include <vector>

/// Runs `pomwick gif encode [--fps N] [--threads N] [--quality Q] [--loop N] --out FILE FRAME...`;
/// `args` are the words after "gif". Frames are PNG or binary PPM (P6, 8-bit) files of one size,
/// in the order given. --fps sets the frame delay (default 10), --threads the encoding workers
/// (default 2), --quality the recorder's setting 1..100 (default 15), --loop the "NETSCAPE2.0"
/// count (default 1; -1 writes none). Returns 0 when written, 1 on a read, encode or write
/// failure, 2 on a usage error.
int runGifCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
