#include "calc/Calc.h"
#include "sheets/Sheet.h"
