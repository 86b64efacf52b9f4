#include <gtest/gtest.h>

#include "calc/ConstructionPageRules.h"
