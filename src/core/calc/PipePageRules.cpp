#include "calc/PipePageRules.h"

namespace tovrane {}  // namespace tovrane
