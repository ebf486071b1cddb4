// SPDX-License-Identifier: MIT
#pragma once
// `pomwick nrbf dump [--base64] FILE`: the root object of any [MS-NRBF] message as JSON, for
// looking into saved records and files from elsewhere.

#include <ostream>
#include <string>
#include <vector>

/// `args` are the words after "nrbf". Prints `{"class": NAME, "members": {NAME: VALUE, ...}}`
/// with arrays as JSON arrays (multi-dimensional ones nested by rank), null as null and nested
/// objects in the same form. Returns 0 done, 1 input refused (one line on `err` says why), 2 usage.
int runNrbfCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
