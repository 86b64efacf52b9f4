#include "model/Design.h"
#include "calc/Calc.h"
