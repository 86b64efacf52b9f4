// A template design made by hand for one pipe of a schedule: what the
// schedule's classes are checked against.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "calc/Analysis.h"
#include "model/Project.h"
#include "rules/InstallationPageRules.h"
#include "rules/PipePageRules.h"

namespace tovrane::test {

// The template made by hand for a nominal diameter at a height of fill, its
// in-service loads analysed: the size and its outside diameter from the pipe
// table, its wall and socket by their rules, one barrel, the template's
// trench width where it is at least the one recommended for the size (else
// the recommended), the height through the installation page.
inline TDesign DesignByHand(const TDesign& templ, int nominalDiameter, double height) {
  TDesign design = templ;
  TDesignData& d = design.Data();
  d.SetNominalDiameter(nominalDiameter);
  d.SetOutsideDiameter(FindPipeSize(d.JointType(), nominalDiameter)->OutsideDiameter);
  ApplyWallThicknessRule(d);
  ApplySocketDiameterRule(d);
  d.SetMultipleBarrels(false);
  d.SetNumberOfBarrels(1);
  d.SetTrenchWidth(std::max(templ.Data().TrenchWidth(), RecommendedTrenchWidthFor(d)));
  InstallationPageFillDepthChanged(d, FillDepthForHeight(d, height));
  EXPECT_TRUE(AnalyseLongTermLoads(design).Ok);
  return design;
}

}  // namespace tovrane::test
