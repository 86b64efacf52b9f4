#include <gtest/gtest.h>

#include "calc/InstallationPageRules.h"
