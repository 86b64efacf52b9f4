#include <gtest/gtest.h>

#include "calc/InServicePageRules.h"
