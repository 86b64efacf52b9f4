#include "calc/ConstructionPageRules.h"

namespace tovrane {}  // namespace tovrane
