#include <gtest/gtest.h>

#include "calc/PipePageRules.h"
