#include "calc/Calc.h"
#include "rules/Rules.h"
