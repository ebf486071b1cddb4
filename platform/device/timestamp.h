// SPDX-License-Identifier: MIT
#pragma once
// Local time as gallery files are named: "yyyyMMddHHmmss".

#include <string>

#include "platform/device/device.h"

namespace pw {

std::string timestampName(const LocalTime& t);

} // namespace pw
