#include "calc/InstallationPageRules.h"

namespace tovrane {}  // namespace tovrane
