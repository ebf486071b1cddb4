// SPDX-License-Identifier: MIT
#pragma once
// The image module's owning handles come from the engine-wide CDeleter.

#include "platform/base/c_deleter.h"

namespace pw::image_internal {

using pw::CDeleter;
using pw::CHandle;

} // namespace pw::image_internal
