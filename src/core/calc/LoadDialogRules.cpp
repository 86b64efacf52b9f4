#include "calc/LoadDialogRules.h"

namespace tovrane {}  // namespace tovrane
