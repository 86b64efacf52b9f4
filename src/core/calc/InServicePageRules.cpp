#include "calc/InServicePageRules.h"

namespace tovrane {}  // namespace tovrane
