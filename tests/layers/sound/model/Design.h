#include "util/Rounding.h"
#include <vector>
