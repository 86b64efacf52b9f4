#include <calc/Calc.h>
