// SPDX-License-Identifier: MIT
#include "platform/device/timestamp.h"

#include <cstdio>

namespace pw {

// Zero-pads the fields, year first, so four-digit years sort by time: a default LocalTime gives
// 20260101120000.
std::string timestampName(const LocalTime& t) {
    char s[32];
    std::snprintf(s, sizeof s, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return s;
}

} // namespace pw
