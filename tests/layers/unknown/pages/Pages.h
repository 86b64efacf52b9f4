#include "model/Design.h"
