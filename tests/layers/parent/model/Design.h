#include "../calc/Calc.h"
