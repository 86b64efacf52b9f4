#include "model/Design.h"
#include "rules/Rules.h"
