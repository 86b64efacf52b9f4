#include <gtest/gtest.h>

#include "calc/LoadDialogRules.h"
