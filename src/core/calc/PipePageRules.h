#pragma once

#include "calc/DesignRules.h"

namespace tovrane {}  // namespace tovrane
