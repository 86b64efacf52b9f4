#include "rules/Rules.h"
#include "calc/Calc.h"
#include "sheets/Sheet.h"
